// The floor of a warm start: a fresh process that maps the file it is given and reads one byte of
// every page, nothing else. StartBench times it beside kevcalc.
#include <cstddef>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size <= 0)
        return 1;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED)
        return 1;
    const auto* bytes = static_cast<const volatile unsigned char*>(mapped);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; i += 4096)
        sum += bytes[i];
    return sum == 0xFFFFFFFFu ? 3 : 0;
}
