#include "data/HazardGrid.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace kev {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t mappedLength(std::size_t count) {
    const std::size_t bytes = count * sizeof(double);
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Whole 2 MB pages at a 2 MB boundary, zero-filled: the mapping is made one page longer, and
// what lies before the boundary and after the last page is given back at once.
double* mapZeroedValues(std::size_t count) {
    if (count == 0)
        return nullptr;
    const std::size_t length = mappedLength(count);
    void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* const first = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    char* const aligned = first + ((kHugePage - address % kHugePage) % kHugePage);
    if (aligned != first)
        ::munmap(first, static_cast<std::size_t>(aligned - first));
    ::munmap(aligned + length, kHugePage - static_cast<std::size_t>(aligned - first));
    // Only a wish: where the kernel keeps no 2 MB pages the memory comes in 4 KB pages.
    ::madvise(aligned, length, MADV_HUGEPAGE);
    return reinterpret_cast<double*>(aligned);
}

} // namespace

GridStorage::GridStorage(std::size_t count) : values_(mapZeroedValues(count)), count_(count) {}

GridStorage::GridStorage(const GridStorage& other) : GridStorage(other.count_) {
    std::copy(other.values().begin(), other.values().end(), values_);
}

GridStorage& GridStorage::operator=(const GridStorage& other) {
    if (this != &other)
        *this = GridStorage(other);
    return *this;
}

GridStorage::GridStorage(GridStorage&& other) noexcept
    : values_(std::exchange(other.values_, nullptr)), count_(std::exchange(other.count_, 0)) {}

GridStorage& GridStorage::operator=(GridStorage&& other) noexcept {
    std::swap(values_, other.values_);
    std::swap(count_, other.count_);
    return *this;
}

GridStorage::~GridStorage() {
    if (values_ != nullptr)
        ::munmap(values_, mappedLength(count_));
}

bool operator==(const GridStorage& a, const GridStorage& b) {
    return std::equal(a.values().begin(), a.values().end(), b.values().begin(), b.values().end());
}

} // namespace kev
