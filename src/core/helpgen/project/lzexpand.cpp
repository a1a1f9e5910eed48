/*
 * Recognizes SZDD data and expands it in memory through libmspack. expandLz fills a table of
 * callbacks and passes the addresses of two MemoryFile records in place of file names; memOpen
 * turns such a "name" back into its record. The library then reads from the input view and appends
 * to the caller's string until the limit stops it. The state of one call lives in local records,
 * where the overflow flag tells an oversized result from other failures.
 */
#include "core/helpgen/project/lzexpand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mspack.h>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kSzddMagic("SZDD\x88\xF0\x27\x33", 8);

// libmspack reads and writes through a table of file functions; these serve
// one input buffer and one output string, named by pointers passed in place
// of file names, so nothing touches the disk.
struct MemoryFile {
    // Must stay the first member: self() and memOpen convert between a pointer to the record and a
    // pointer to this base.
    mspack_file base{};
    std::string_view input;
    // Null marks the record as input; the callbacks choose their side by it.
    std::string* output = nullptr;
    std::size_t position = 0;
    std::size_t limit = SIZE_MAX;
    bool overflow = false;
};

struct Names {
    MemoryFile in;
    MemoryFile out;
};

MemoryFile* self(mspack_file* f) {
    return reinterpret_cast<MemoryFile*>(f);
}

mspack_file* memOpen(mspack_system*, const char* name, int mode) {
    auto* f = reinterpret_cast<MemoryFile*>(const_cast<char*>(name));
    const bool wantsOutput = mode != MSPACK_SYS_OPEN_READ;
    // Any mode other than reading counts as output, and a record opened for the wrong direction is
    // refused.
    if (wantsOutput != (f->output != nullptr))
        return nullptr;
    f->position = 0;
    return &f->base;
}

void memClose(mspack_file*) {}

int memRead(mspack_file* file, void* buffer, int bytes) {
    MemoryFile* f = self(file);
    if (bytes < 0 || f->output)
        return -1;
    // memSeek keeps the position within the input, so the subtraction cannot wrap. At the end n is
    // 0, which the library takes as end of file.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(bytes), f->input.size() - f->position);
    std::memcpy(buffer, f->input.data() + f->position, n);
    f->position += n;
    return static_cast<int>(n);
}

int memWrite(mspack_file* file, void* buffer, int bytes) {
    MemoryFile* f = self(file);
    if (bytes < 0 || !f->output)
        return -1;
    // Compares with the room left rather than adding, which could overflow with the default limit.
    // With a limit of 10 and 8 bytes written, a block of 3 is refused whole.
    if (static_cast<std::size_t>(bytes) > f->limit - f->output->size()) {
        f->overflow = true;
        return -1;
    }
    f->output->append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    return bytes;
}

int memSeek(mspack_file* file, off_t offset, int mode) {
    MemoryFile* f = self(file);
    const std::size_t size = f->output ? f->output->size() : f->input.size();
    off_t target = offset;
    if (mode == MSPACK_SYS_SEEK_CUR)
        target += static_cast<off_t>(f->position);
    else if (mode == MSPACK_SYS_SEEK_END)
        target += static_cast<off_t>(size);
    if (target < 0 || static_cast<std::size_t>(target) > size)
        return -1;
    f->position = static_cast<std::size_t>(target);
    return 0;
}

off_t memTell(mspack_file* file) {
    return static_cast<off_t>(self(file)->position);
}

void memMessage(mspack_file*, const char*, ...) {}

void* memAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void memFree(void* p) {
    std::free(p);
}

void memCopy(void* src, void* dest, size_t bytes) {
    // The library passes the source first, the reverse of memmove.
    std::memmove(dest, src, bytes);
}

} // namespace

bool isLzCompressed(std::string_view bytes) {
    // substr shortens itself for input under eight bytes, which then simply compares unequal.
    return bytes.substr(0, kSzddMagic.size()) == kSzddMagic;
}

bool expandLz(std::string_view compressed, std::string& out, std::size_t limit, bool* tooLarge) {
    // memWrite measures the limit against the whole string, so it has to start empty. `compressed`
    // must therefore not be a view of `out`.
    out.clear();
    if (tooLarge)
        *tooLarge = false;
    mspack_system system{memOpen,    memClose, memRead, memWrite, memSeek, memTell,
                         memMessage, memAlloc, memFree, memCopy,  nullptr};
    msszdd_decompressor* lz = mspack_create_szdd_decompressor(&system);
    if (!lz)
        return false;
    Names names;
    names.in.input = compressed;
    names.out.output = &out;
    names.out.limit = limit;
    const int rc = lz->decompress(lz, reinterpret_cast<const char*>(&names.in),
                                  reinterpret_cast<const char*>(&names.out));
    // Freed before the result is looked at, so success and failure both release it.
    mspack_destroy_szdd_decompressor(lz);
    if (rc != MSPACK_ERR_OK) {
        if (tooLarge)
            *tooLarge = names.out.overflow;
        out.clear();
        return false;
    }
    return true;
}

} // namespace topicraft::helpgen
