#include "platform/base/RuntimeException.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace platform {

namespace {

constexpr int kMostFrames = 64;

// A mangled C++ name made readable, with the standard string under its
// short name; other names as they are.
std::string Demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !readable) {
        return name;
    }
    std::string text = readable.get();
    const std::string longString =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (size_t at = text.find(longString); at != std::string::npos;
         at = text.find(longString, at)) {
        text.replace(at, longString.size(), "std::string");
    }
    return text;
}

// Writes the number in hexadecimal with its "0x".
std::string Hex(uintptr_t number) {
    char text[2 + 2 * sizeof number + 1];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(number));
    return text;
}

// The functions of an ELF file's own symbol table (.symtab), which names
// every function of the file, those private to their source files too; the
// file is mapped for as long as this lives. A file stripped of its table
// names nothing.
class SymbolTable {
public:
    explicit SymbolTable(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            size_t(info.st_size) >= sizeof(ElfW(Ehdr))) {
            size_ = size_t(info.st_size);
            void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            bytes_ = map != MAP_FAILED ? static_cast<const unsigned char*>(map) : nullptr;
        }
        ::close(fd);
        if (bytes_ != nullptr) {
            FindTable();
        }
    }
    ~SymbolTable() {
        if (bytes_ != nullptr) {
            ::munmap(const_cast<unsigned char*>(bytes_), size_);
        }
    }
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // The function that holds the address (as the file counts addresses)
    // and how far into it the address lies; false when none does.
    bool Find(uintptr_t address, std::string* name, uintptr_t* offset) const {
        for (size_t i = 0; i < count_; ++i) {
            const ElfW(Sym)& symbol = symbols_[i];
            if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value != 0 &&
                address >= symbol.st_value && address - symbol.st_value < symbol.st_size &&
                symbol.st_name < namesSize_) {
                const char* text = names_ + symbol.st_name;
                *name = std::string(text, strnlen(text, namesSize_ - symbol.st_name));
                *offset = address - symbol.st_value;
                return true;
            }
        }
        return false;
    }

private:
    // Whether `count` items of `size` bytes from `offset` lie inside the file.
    bool Inside(uint64_t offset, uint64_t count, uint64_t size) const {
        return offset <= size_ && count <= (size_ - offset) / (size == 0 ? 1 : size);
    }

    void FindTable() {
        const auto& header = *reinterpret_cast<const ElfW(Ehdr)*>(bytes_);
        if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
            header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
            header.e_shentsize != sizeof(ElfW(Shdr)) ||
            !Inside(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)))) {
            return;
        }
        const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(bytes_ + header.e_shoff);
        for (size_t i = 0; i < header.e_shnum; ++i) {
            const ElfW(Shdr)& table = sections[i];
            if (table.sh_type != SHT_SYMTAB || table.sh_link >= header.e_shnum ||
                table.sh_entsize != sizeof(ElfW(Sym))) {
                continue;
            }
            const ElfW(Shdr)& names = sections[table.sh_link];
            const uint64_t count = table.sh_size / sizeof(ElfW(Sym));
            if (!Inside(table.sh_offset, count, sizeof(ElfW(Sym))) ||
                !Inside(names.sh_offset, names.sh_size, 1)) {
                return;
            }
            symbols_ = reinterpret_cast<const ElfW(Sym)*>(bytes_ + table.sh_offset);
            count_ = size_t(count);
            names_ = reinterpret_cast<const char*>(bytes_ + names.sh_offset);
            namesSize_ = size_t(names.sh_size);
            return;
        }
    }

    const unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    const ElfW(Sym) * symbols_ = nullptr;
    size_t count_ = 0;
    const char* names_ = nullptr;
    size_t namesSize_ = 0;
};

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "module  function + offset" for one return address: the function named by
// the module's own symbol table where it has one (the program's, unless it
// was stripped), else by the module's exported symbols; "module  +offset"
// (the offset into the module) where neither names it. `tables` keeps the
// modules' symbol tables read so far.
std::string DescribeCall(void* address,
                         std::map<std::string, std::unique_ptr<SymbolTable>>& tables) {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
        return "[" + Hex(reinterpret_cast<uintptr_t>(address)) + "]";
    }
    // The program itself has no name in its map.
    const bool program = module->l_name == nullptr || module->l_name[0] == '\0';
    const std::string file = program ? "/proc/self/exe" : module->l_name;
    const std::string name =
        BaseName(info.dli_fname != nullptr && info.dli_fname[0] != '\0' ? info.dli_fname : file);
    std::unique_ptr<SymbolTable>& table = tables[file];
    if (!table) {
        table = std::make_unique<SymbolTable>(file);
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(address) - module->l_addr;
    std::string function;
    uintptr_t offset = 0;
    if (table->Find(at, &function, &offset)) {
        return name + "  " + Demangled(function) + " + " + Hex(offset);
    }
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        return name + "  " + Demangled(info.dli_sname) + " + " +
               Hex(reinterpret_cast<uintptr_t>(address) -
                   reinterpret_cast<uintptr_t>(info.dli_saddr));
    }
    return name + "  +" + Hex(at);
}

}  // namespace

RuntimeException::RuntimeException(const std::string& message, int errorNumber)
    : std::runtime_error(message), ErrorNumber(errorNumber), Message(message) {
    void* frames[kMostFrames];
    const int count = backtrace(frames, kMostFrames);
    // The calls begin where this constructor returns to; what comes before
    // is this constructor itself (and, in checked builds, the checker).
    void* const caller = __builtin_extract_return_addr(__builtin_return_address(0));
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    if (count > first) {
        frames_.assign(frames + first, frames + count);
    }
}

std::vector<std::string> RuntimeException::Stack() const {
    std::vector<std::string> calls;
    calls.reserve(frames_.size());
    std::map<std::string, std::unique_ptr<SymbolTable>> tables;
    for (void* frame : frames_) {
        calls.push_back(DescribeCall(frame, tables));
    }
    return calls;
}

}  // namespace platform
