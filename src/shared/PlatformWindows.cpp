#include "shared/Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <mlang.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vintrel::platform {

struct TKeptAttributes {
    // Those that describe the file rather than its state; read-only never gets
    // here, since a read-only file is not saved over.
    DWORD flags = 0;
    PSECURITY_DESCRIPTOR security = nullptr;  // from GetNamedSecurityInfoW

    TKeptAttributes() = default;
    TKeptAttributes(const TKeptAttributes&) = delete;
    TKeptAttributes& operator=(const TKeptAttributes&) = delete;
    ~TKeptAttributes()
    {
        if (security != nullptr)
            LocalFree(security);
    }
};

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kKeptFlags = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE HandleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Closes a handle of our own on every way out.
class THandle {
public:
    explicit THandle(HANDLE handle) : handle_(handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

HANDLE SystemHandle(int descriptor)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool IsDiskFile(HANDLE file, DWORD attributes)
{
    return GetFileType(file) == FILE_TYPE_DISK && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

TReadFile::~TReadFile()
{
    if (handle_ != -1)
        CloseHandle(HandleOf(handle_));
}

bool TReadFile::Open(const std::filesystem::path& path)
{
    // Shared every way, as a POSIX file is: others may go on writing, renaming
    // or deleting it. A pipe's client end never waits here; a busy pipe fails.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        !IsDiskFile(file, info.dwFileAttributes))
        return false;
    size_ = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

std::ptrdiff_t TReadFile::Read(char* data, std::size_t size)
{
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    DWORD got = 0;
    if (!ReadFile(HandleOf(handle_), data, piece, &got, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<std::ptrdiff_t>(got);
}

TFileFacts InspectFile(const std::filesystem::path& path)
{
    TFileFacts facts;
    // Only the attributes are read: a device opened for more may act on it.
    const THandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        // Something this user may not even look at is there all the same, and
        // is no file to save over.
        const DWORD error = GetLastError();
        facts.exists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                       error != ERROR_INVALID_NAME;
        return facts;
    }
    facts.exists = true;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file.get(), &info) != 0;
    facts.regular = known && IsDiskFile(file.get(), info.dwFileAttributes);
    if (!facts.regular)
        return facts;
    facts.otherLinks = info.nNumberOfLinks > 1;

    // The access list decides whether this user may write the file, and only
    // an opening for writing asks it; opening a regular file writes nothing.
    // A file held open by another program without sharing is writable all the
    // same; the save then fails on its own and says so.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
        const THandle writing(CreateFileW(path.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        facts.writable = writing.valid() || GetLastError() == ERROR_SHARING_VIOLATION;
    }

    auto kept = std::make_shared<TKeptAttributes>();
    kept->flags = info.dwFileAttributes & kKeptFlags;
    // Without a descriptor the new file keeps what its folder gives it.
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &kept->security) != ERROR_SUCCESS)
        kept->security = nullptr;
    facts.attributes = std::move(kept);
    return facts;
}

void TakeOverAttributes(int descriptor, const TFileFacts& from)
{
    if (!from.attributes)
        return;
    const TKeptAttributes& kept = *from.attributes;
    const HANDLE file = SystemHandle(descriptor);
    if (file == INVALID_HANDLE_VALUE)
        return;

    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
        basic.FileAttributes = (basic.FileAttributes & ~kKeptFlags) | kept.flags;
        if (basic.FileAttributes == 0)
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        (void)SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }

    if (kept.security == nullptr)
        return;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    PSID owner = nullptr;
    PSID group = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorDacl(kept.security, &present, &dacl, &defaulted) || !present ||
        !GetSecurityDescriptorOwner(kept.security, &owner, &defaulted) ||
        !GetSecurityDescriptorGroup(kept.security, &group, &defaulted) ||
        !GetSecurityDescriptorControl(kept.security, &control, &revision))
        return;
    // The handle the file was opened with may not change its access list; a
    // second one to the same file may, whatever the first one shares.
    const THandle guarded(ReOpenFile(file, WRITE_DAC | WRITE_OWNER, kShareAll, 0));
    const THandle listOnly(guarded.valid() ? INVALID_HANDLE_VALUE : ReOpenFile(file, WRITE_DAC, kShareAll, 0));
    const HANDLE target = guarded.valid() ? guarded.get() : listOnly.get();
    if (target == INVALID_HANDLE_VALUE || target == nullptr)
        return;
    // Entries the old file inherited come again from the same folder; a list
    // that was cut off from its folder stays cut off.
    const SECURITY_INFORMATION inheritance = (control & SE_DACL_PROTECTED) != 0
                                                 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION;
    // Only an administrator may give a file away; anyone else keeps the list.
    if (!guarded.valid() || SetSecurityInfo(target, SE_FILE_OBJECT,
                                            OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                                DACL_SECURITY_INFORMATION | inheritance,
                                            owner, group, dacl, nullptr) != ERROR_SUCCESS)
        (void)SetSecurityInfo(target, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr,
                              dacl, nullptr);
}

bool FlushToDisk(int descriptor)
{
    const HANDLE file = SystemHandle(descriptor);
    return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
}

TWriteFile::~TWriteFile()
{
    if (descriptor_ >= 0)
        (void)_close(descriptor_);
}

namespace {

// The C runtime's descriptor for a handle of the system's, which it then owns.
int DescriptorOf(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_BINARY);
    if (descriptor < 0)
        CloseHandle(file);
    return descriptor;
}

}  // namespace

bool TWriteFile::OpenExisting(const std::filesystem::path& path)
{
    descriptor_ = DescriptorOf(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return descriptor_ >= 0;
}

bool TWriteFile::CreateNew(const std::filesystem::path& path, bool /*ownerOnly*/)
{
    // The folder's access list decides; a file of one's own is the user's alone
    // in the folders a user saves to.
    descriptor_ = DescriptorOf(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return descriptor_ >= 0;
}

std::ptrdiff_t TWriteFile::Read(char* data, std::size_t size)
{
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    DWORD got = 0;
    if (!ReadFile(SystemHandle(descriptor_), data, piece, &got, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t TWriteFile::Write(const char* data, std::size_t size)
{
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    DWORD stored = 0;
    if (!WriteFile(SystemHandle(descriptor_), data, piece, &stored, nullptr))
        return stored > 0 ? static_cast<std::ptrdiff_t>(stored) : -1;
    return static_cast<std::ptrdiff_t>(stored);
}

bool TWriteFile::Seek(std::uint64_t offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(SystemHandle(descriptor_), to, nullptr, FILE_BEGIN) != 0;
}

bool TWriteFile::Resize(std::uint64_t size)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(SystemHandle(descriptor_), FileEndOfFileInfo, &end, sizeof end) != 0;
}

std::int64_t TWriteFile::Size() const
{
    LARGE_INTEGER size{};
    return GetFileSizeEx(SystemHandle(descriptor_), &size) ? static_cast<std::int64_t>(size.QuadPart) : -1;
}

bool TWriteFile::Close()
{
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return _close(descriptor) == 0;
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Write-through: the call returns once the new name is on the disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

TRenameResult RenameToNewName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name in use.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return TRenameResult::Done;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? TRenameResult::Taken
                                                                       : TRenameResult::Failed;
}

bool RemoveFile(const std::filesystem::path& path)
{
    return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::int64_t FreeRoom(const std::filesystem::path& folder)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
        return -1;
    return static_cast<std::int64_t>(std::min<ULONGLONG>(available.QuadPart, ULONGLONG{1} << 62));
}

std::filesystem::path AccountHome()
{
    // The settings live in the registry here; no folder is looked for.
    return {};
}

void SetUpByteStreams()
{
    // Text mode would turn LF into CR LF on the way out and CR LF back into LF
    // on the way in. A closed pipe fails the write already: no signal here.
    (void)_setmode(_fileno(stdin), _O_BINARY);
    (void)_setmode(_fileno(stdout), _O_BINARY);
}

namespace {

constexpr UINT kShiftJisCodePage = 932;
constexpr UINT kEucJpCodePage = 20932;
// mingw-w64's uuid library has the detector's class but not its interface.
constexpr IID kMultiLanguage2 = {0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

}  // namespace

std::optional<TTextEncoding> LikelierJapaneseEncoding(std::string_view bytes)
{
    // Windows' own detector, reached through COM; where it is missing or has
    // no answer, the caller's order decides alone.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<TTextEncoding> likelier;
    IMultiLanguage2* detector = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, kMultiLanguage2,
                                   reinterpret_cast<void**>(&detector)))) {
        std::vector<char> text(bytes.begin(), bytes.end());
        INT size = static_cast<INT>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
        DetectEncodingInfo found[4] = {};
        INT count = 4;
        if (detector->DetectInputCodepage(MLDETECTCP_NONE, kShiftJisCodePage, text.data(), &size, found, &count) ==
                S_OK &&
            count > 0) {
            if (found[0].nCodePage == kShiftJisCodePage)
                likelier = TTextEncoding::ShiftJis;
            else if (found[0].nCodePage == 51932 || found[0].nCodePage == kEucJpCodePage)
                likelier = TTextEncoding::EucJp;
        }
        detector->Release();
    }
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return likelier;
}

bool JapaneseToUtf8(TTextEncoding encoding, std::string_view bytes, std::string& out)
{
    if (bytes.empty())
        return true;
    const UINT codePage = encoding == TTextEncoding::EucJp ? kEucJpCodePage : kShiftJisCodePage;
    const int size = static_cast<int>(bytes.size());
    bool valid = true;
    int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    const DWORD flags = units > 0 ? MB_ERR_INVALID_CHARS : 0;
    if (units == 0) {
        valid = false;
        units = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    }
    std::vector<wchar_t> wide(static_cast<std::size_t>(units));
    MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), units);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data() + at, length, nullptr, nullptr);
    return valid;
}

}  // namespace vintrel::platform

// What the settings and the Windows window ask of the system.
namespace vintrel::platform {

std::size_t ShiftJisSize(std::string_view utf8Character)
{
    wchar_t wide[4];
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Character.data(),
                                          static_cast<int>(utf8Character.size()), wide, 4);
    if (units <= 0)
        return 0;
    char out[8];
    BOOL lacking = FALSE;
    const int bytes = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, units, out, sizeof out, nullptr,
                                          &lacking);
    if (bytes <= 0 || lacking)
        return 0;
    return static_cast<std::size_t>(bytes);
}

}  // namespace vintrel::platform
