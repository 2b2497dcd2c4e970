// Loaded into every native process of a device (LD_PRELOAD) by the Wine start test: before the
// program's own code runs, it maps the page named by QUILL_TAKE_PAGE, as the kernel's randomly
// placed heap sometimes does. Wine maps its shared user data at a fixed address; a Wine that has
// not reserved that range before anything else maps must still start every program.
#include <sys/mman.h>

#include <cstdlib>

namespace {
__attribute__((constructor)) void takePage()
{
    const char* page = std::getenv("QUILL_TAKE_PAGE");
    if (!page)
        return;
    void* address = reinterpret_cast<void*>(std::strtoull(page, nullptr, 16));
    // MAP_FIXED_NOREPLACE: a page already reserved is left as it is, as it would be by the heap.
    mmap(address, 0x10000, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}
}  // namespace
