// quillFrame: the run device's frame, a native X window holding the device's Wine desktop
// as its screen. A click or the host's F1-F5, arrows and Enter on it become the handheld's
// key events through the device's keyboard driver (a Wine program it starts and talks to over
// a pipe); the line below the screen follows the companion's journal. The frame is no Wine
// window, so it never becomes the device's front window.
// Usage: quillFrame --desktop NAME --journal DIR -- DRIVER COMMAND...
// NAME is the Wine desktop's ("Device"), DIR the device's journal folder.
//        quillFrame --where KEY   prints where KEY (1-5, up, down, left, right, centre) sits
//                                 in the frame, "X Y", for scripts that click it; KEY
//                                 "screen" gives the screen's top left corner.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/frame/frame_picture.h"
#include "device/frame/gesture_words.h"
#include "device/frame/journal_follower.h"
#include "device/frame/keyboard_link.h"

namespace {

const char kUsage[] =
    "usage: quillFrame --desktop NAME --journal DIR -- DRIVER COMMAND...\n"
    "       quillFrame --where KEY\n"
    "KEY: 1, 2, 3, 4, 5 (the hardware buttons), up, down, left, right, centre (the pad), or\n"
    "screen (the screen's top left corner); prints \"X Y\" in the frame.\n";
const char kReadyLine[] = "Tap a button or press F1\xE2\x80\x93" "F5, arrows, Enter";
constexpr int kScreenWaitMs = 30000;
constexpr off_t kFrameJournalBound = 64 * 1024;  // deviceFrame.txt, as the companion's journal

struct Options {
    std::string desktopName;
    std::string journalDir;
    std::vector<char*> driver;
};

struct FrameState {
    Display* display = nullptr;
    Window window = 0;
    Window screen = 0;  // the Wine desktop, reparented into the frame
    Atom deleteWindow = 0;
    cairo_surface_t* surface = nullptr;
    KeyboardLink driver;
    bool pressed[kFrameKeyCount] = {};
    int mouseKey = -1;  // the key the mouse holds down
    bool companionRunning = true;
    std::string words = kReadyLine;  // what the last gesture did
    std::string idle = "no companion running";  // said while none runs
    int said = 0;  // gestures and presses said so far
    std::string shown;  // the line as painted and journalled
    std::string journalDir;
    JournalFollower companionJournal;
};
FrameState frame;

volatile sig_atomic_t stopRequested = 0;
void requestStop(int)
{
    stopRequested = 1;
}

bool parseOptions(int argc, char** argv, Options* options)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--")
            break;
        if (i + 1 >= argc)
            return false;
        if (arg == "--desktop")
            options->desktopName = argv[++i];
        else if (arg == "--journal")
            options->journalDir = argv[++i];
        else
            return false;
    }
    for (++i; i < argc; ++i)
        options->driver.push_back(argv[i]);
    options->driver.push_back(nullptr);
    return !options->desktopName.empty() && !options->journalDir.empty() && options->driver.size() > 1;
}

long long nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The device's screen: the X window Wine titles after the desktop ("Device - Wine desktop",
// the rest in Wine's language), a child of the root or, under a window manager, of its frame.
Window findScreen(Window under, const std::string& desktopName, int depth)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(frame.display, under, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (children[i] != frame.window && XFetchName(frame.display, children[i], &name) && name) {
            std::string title = name;
            if (title == desktopName || title.compare(0, desktopName.size() + 3, desktopName + " - ") == 0)
                found = children[i];
            XFree(name);
        }
    }
    for (unsigned int i = 0; i < count && !found && depth > 0; ++i) {
        if (children[i] != frame.window)
            found = findScreen(children[i], desktopName, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

Window parentOf(Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(frame.display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

void journalShown()
{
    appendWithinBound(frame.journalDir + "/deviceFrame.txt", "line " + frame.shown, kFrameJournalBound);
}

std::string currentLine()
{
    return frame.companionRunning ? frame.words : frame.idle;
}

// Each gesture's words begin with its number: a press like the one before reads as new.
std::string numbered(const std::string& words)
{
    return "#" + std::to_string(++frame.said) + " " + words;
}

void paint()
{
    cairo_t* cr = cairo_create(frame.surface);
    paintFrame(cr, frame.pressed, currentLine());
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface);
    XFlush(frame.display);
}

// Each new line is journalled, a gesture that reads as the one before included.
void showLine()
{
    frame.shown = currentLine();
    journalShown();
    paint();
}

void keyDown(int key)
{
    if (frame.pressed[key])
        return;
    frame.pressed[key] = true;
    tellKeyboardDriver(&frame.driver, true, kFrameKeyNames[key]);
    if (!frame.companionRunning) {
        frame.idle = numbered("no companion running");  // said again for this press
        showLine();
    } else {
        paint();
    }
}

void keyUp(int key)
{
    if (!frame.pressed[key])
        return;
    frame.pressed[key] = false;
    tellKeyboardDriver(&frame.driver, false, kFrameKeyNames[key]);
    paint();
}

// The host keys the frame takes when it has the keyboard itself (the driver takes them while
// the device's screen has it).
int hostKey(KeySym symbol)
{
    switch (symbol) {
    case XK_F1: return 0;
    case XK_F2: return 1;
    case XK_F3: return 2;
    case XK_F4: return 3;
    case XK_F5: return 4;
    case XK_Up: return 5;
    case XK_Down: return 6;
    case XK_Left: return 7;
    case XK_Right: return 8;
    case XK_Return: case XK_KP_Enter: return 9;
    }
    return -1;
}

// A device window may be gone by the time the frame asks of it: that is no reason to end.
int ignoreGoneWindow(Display*, XErrorEvent* error)
{
    if (error->error_code != BadWindow)
        std::fprintf(stderr, "quillFrame: X error %d\n", error->error_code);
    return 0;
}

// The device's windows are the screen's children: each tells the frame when it takes the
// display's keyboard, and so does the screen itself when the keyboard falls back to it.
void followKeyboardOf(Window window)
{
    XSelectInput(frame.display, window, FocusChangeMask);
}

void followKeyboardOfScreen()
{
    XSelectInput(frame.display, frame.screen, StructureNotifyMask | SubstructureNotifyMask | FocusChangeMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(frame.display, frame.screen, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        followKeyboardOf(children[i]);
    if (children)
        XFree(children);
}

// Wine gives the display's keyboard to a window when its program sets the focus, which a
// program brought to the front does not always do, and a program's late request (its window
// gone, the keyboard back on the screen itself) can leave it with another: the driver, told
// where the keyboard is, makes the window in front take it.
void onKeyboardMoved()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(frame.display, &focus, &revert);
    if (focus != None && focus != PointerRoot)
        tellKeyboardFocus(&frame.driver, focus);
}

// Returns false when the frame is to end.
bool handleEvent(XEvent& event)
{
    switch (event.type) {
    case CreateNotify:
        if (event.xcreatewindow.parent == frame.screen)
            followKeyboardOf(event.xcreatewindow.window);
        break;
    case FocusIn:
        onKeyboardMoved();
        break;
    case Expose:
        if (event.xexpose.count == 0)
            paint();
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1 && frame.mouseKey < 0) {
            frame.mouseKey = frameKeyAt(event.xbutton.x, event.xbutton.y);
            if (frame.mouseKey >= 0)
                keyDown(frame.mouseKey);
        }
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && frame.mouseKey >= 0) {
            keyUp(frame.mouseKey);
            frame.mouseKey = -1;
        }
        break;
    case KeyPress:
    case KeyRelease: {
        int key = hostKey(XLookupKeysym(&event.xkey, 0));
        if (key >= 0)
            event.type == KeyPress ? keyDown(key) : keyUp(key);
        break;
    }
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == frame.deleteWindow)
            return false;
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == frame.screen) {
            frame.screen = 0;
            return false;  // the device's screen is gone with its last program
        }
        break;
    }
    return true;
}

// Whether a companion runs, as the driver sees it.
void readDriver()
{
    bool running = frame.companionRunning;
    if (readKeyboardDriver(&frame.driver, &running) && running != frame.companionRunning) {
        frame.companionRunning = running;
        showLine();
    }
}

// Each gesture the companion journals, in words, as it comes.
void readJournal()
{
    for (const std::string& line : newJournalLines(&frame.companionJournal)) {
        std::string words = gestureWords(line);
        if (!words.empty()) {
            frame.words = isGestureLine(line) ? numbered(words) : words;
            showLine();
        }
    }
}

void createWindow()
{
    Display* display = frame.display;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = WhitePixel(display, screen);
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                            SubstructureNotifyMask;
    frame.window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kFrameWidth, kFrameHeight, 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, frame.window, "quillWend device");
    XClassHint classHint = {const_cast<char*>("quillFrame"), const_cast<char*>("quillFrame")};
    XSetClassHint(display, frame.window, &classHint);
    XSizeHints* size = XAllocSizeHints();
    size->flags = PMinSize | PMaxSize;
    size->min_width = size->max_width = kFrameWidth;
    size->min_height = size->max_height = kFrameHeight;
    XSetWMNormalHints(display, frame.window, size);
    XFree(size);
    // A window manager gives the keyboard to the device's screen, never to the frame.
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint;
    hints->input = False;
    XSetWMHints(display, frame.window, hints);
    XFree(hints);
    frame.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, frame.window, &frame.deleteWindow, 1);
    frame.surface = cairo_xlib_surface_create(display, frame.window, DefaultVisual(display, screen), kFrameWidth,
                                              kFrameHeight);
    XMapWindow(display, frame.window);
}

// A window manager lets go of the desktop once it is unmapped (and gives it back to the
// root); inside the frame it is the frame's child and no longer the manager's.
bool takeScreen(const std::string& desktopName)
{
    Window root = DefaultRootWindow(frame.display);
    for (long long deadline = nowMs() + kScreenWaitMs; nowMs() < deadline; usleep(50000)) {
        frame.screen = findScreen(root, desktopName, 2);
        if (frame.screen)
            break;
    }
    if (!frame.screen)
        return false;
    XSelectInput(frame.display, frame.screen, StructureNotifyMask);
    XUnmapWindow(frame.display, frame.screen);
    XSync(frame.display, False);
    for (long long deadline = nowMs() + 2000; parentOf(frame.screen) != root && nowMs() < deadline;)
        usleep(20000);
    XReparentWindow(frame.display, frame.screen, frame.window, kScreenX, kScreenY);
    XMapWindow(frame.display, frame.screen);
    XSync(frame.display, False);
    return true;
}

// The device's screen goes back to the display's root as it was, so the device's programs
// never see their desktop destroyed with the frame.
void giveScreenBack()
{
    if (!frame.screen)
        return;
    XReparentWindow(frame.display, frame.screen, DefaultRootWindow(frame.display), 0, 0);
    XSync(frame.display, False);
}

}  // namespace

int printKeyCentre(const char* name)
{
    if (!std::strcmp(name, "screen")) {
        std::printf("%d %d\n", kScreenX, kScreenY);
        return 0;
    }
    for (int key = 0; key < kFrameKeyCount; ++key) {
        if (!std::strcmp(name, kFrameKeyNames[key])) {
            int x = 0, y = 0;
            frameKeyCentre(key, &x, &y);
            std::printf("%d %d\n", x, y);
            return 0;
        }
    }
    std::fputs(kUsage, stderr);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc == 3 && !std::strcmp(argv[1], "--where"))
        return printKeyCentre(argv[2]);
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    frame.journalDir = options.journalDir;
    followJournal(&frame.companionJournal, options.journalDir + "/quillWarp.txt");
    frame.display = XOpenDisplay(nullptr);
    if (!frame.display) {
        std::fputs("quillFrame: no X display\n", stderr);
        return 1;
    }
    struct sigaction stop = {};
    stop.sa_handler = requestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);
    XkbSetDetectableAutoRepeat(frame.display, True, nullptr);
    XSetErrorHandler(ignoreGoneWindow);
    createWindow();
    if (!takeScreen(options.desktopName)) {
        std::fprintf(stderr, "quillFrame: no Wine desktop \"%s\" to hold\n", options.desktopName.c_str());
        XCloseDisplay(frame.display);
        return 1;
    }
    if (!startKeyboardDriver(&frame.driver, options.driver)) {
        std::perror("quillFrame: cannot start the keyboard driver");
        giveScreenBack();
        XCloseDisplay(frame.display);
        return 1;
    }
    followKeyboardOfScreen();
    std::printf("quillFrame: window 0x%lx\n", frame.window);
    std::fflush(stdout);
    showLine();

    bool running = true;
    while (running && !stopRequested) {
        while (running && XPending(frame.display)) {
            XEvent event;
            XNextEvent(frame.display, &event);
            running = handleEvent(event);
        }
        if (!running)
            break;
        // Asleep until the display, the driver or the journal's folder has news.
        pollfd waits[3] = {{ConnectionNumber(frame.display), POLLIN, 0},
                           {frame.companionJournal.changes, POLLIN, 0},
                           {frame.driver.fromDriver, POLLIN, 0}};
        bool watched = frame.companionJournal.changes >= 0;  // else looked at every 100 ms
        int ready = poll(waits, 3, watched ? -1 : 100);
        if (!watched || (ready > 0 && (waits[1].revents & POLLIN)))
            readJournal();
        if (ready <= 0)
            continue;
        if (waits[2].revents & (POLLIN | POLLHUP))
            readDriver();
    }
    // Whatever the frame holds down goes up before the driver is told to end.
    for (int key = 0; key < kFrameKeyCount; ++key)
        keyUp(key);
    stopKeyboardDriver(&frame.driver);
    stopFollowing(&frame.companionJournal);
    giveScreenBack();
    cairo_surface_destroy(frame.surface);
    XCloseDisplay(frame.display);
    return 0;
}
