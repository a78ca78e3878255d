// The raster test's global allocation functions: they count while
// g_counting is set, so a test can show that a warm rasterizer draws
// without allocating. Kept apart from the tests so the compiler does not
// pair these definitions with the library's own new and delete.
#include <cstdlib>
#include <new>

bool g_counting = false;
int g_allocations = 0;

void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
