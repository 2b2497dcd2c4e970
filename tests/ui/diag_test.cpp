/*
 * Prints class, title, screen rectangle, style, owner and parent of the sheet and the windows
 * around it for a person to compare; the only thing it asserts is that the sheet opens.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/ui/sheet_driver.h"
#include "app/main_window.h"
using namespace sheet_driver;
static void dump(const char* n, HWND w){ RECT r; GetWindowRect(w,&r); wchar_t c[64]; GetClassNameW(w,c,64);
 printf("%s %p %ls [%ls] (%ld,%ld)-(%ld,%ld) style=%lx owner=%p parent=%p\n", n, (void*)w, c, windowText(w).c_str(), r.left,r.top,r.right,r.bottom,(long)GetWindowLongPtrW(w,GWL_STYLE),(void*)GetWindow(w,GW_OWNER),(void*)GetParent(w)); }
TEST(Diag, Geometry){
  resetProgram();
  HWND s = openSheet();
  ASSERT_NE(nullptr, s);
  dump("main", appState.mainWindow); dump("container", appState.containerDialog); dump("sheet", s);
  for (HWND c = GetWindow(s, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) dump(" child", c);
  // GetTopWindow(nullptr) starts at the front of the desktop's Z order, so this process's windows
  // print front to back.
  for (HWND c = GetTopWindow(nullptr); c; c = GetWindow(c, GW_HWNDNEXT)) { DWORD pid; GetWindowThreadProcessId(c,&pid); if (pid==GetCurrentProcessId()) dump("top", c); }
  printf("fg %p active %p\n", (void*)GetForegroundWindow(), (void*)GetActiveWindow());
  closeEverything();
}
