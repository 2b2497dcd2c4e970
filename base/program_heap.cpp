// The programs' operator new and delete, over the C runtime's heap: memory that cannot be had
// ends the program (base/library_failure.h) instead of throwing std::bad_alloc.
#include <cstdlib>
#include <new>

#include "base/library_failure.h"

void* operator new(std::size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        endOnLibraryFailure("out of memory");
    return memory;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
