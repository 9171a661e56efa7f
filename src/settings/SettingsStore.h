#pragma once
// The per-user store of the settings: named values in sections, every value kept
// as text, integers as their decimal text. Its failures are ERegistryException.

#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

namespace vintrel {

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // The fallback when the section or the value is missing, else the stored text
    // (an empty one included). Throws "'name' のデータ型が不正です" for a value that is
    // not text and "'name' の取得に失敗しました" for one that is there but cannot be
    // fetched.
    virtual QString ReadString(const QString& section, const QString& name, const QString& fallback) = 0;
    // Stores text, replacing whatever the name held before, of any type. Throws
    // "'name' の設定に失敗しました" when the store refuses it.
    virtual void WriteString(const QString& section, const QString& name, const QString& text) = 0;

    // As ReadString; an empty text, and a text that is no number by the integer
    // syntax, give the fallback too.
    std::int32_t ReadInteger(const QString& section, const QString& name, std::int32_t fallback);
    // Stores the number as "%d" prints it.
    void WriteInteger(const QString& section, const QString& name, std::int32_t value);
};

// Where a store that is a file lives.
struct TStorePlace {
    bool platformDefault = true;  // the place Qt gives the native format
    QString file;                 // else this file; none: the store is skipped
};

// Qt's place while the environment names a home (HOME, or an absolute
// XDG_CONFIG_HOME); else Oskaby/Vintrel.conf in the configuration folder of the
// home the password database gives, and without one no place: the store is
// skipped rather than written outside a home. Where the store is no file, always
// Qt's.
TStorePlace StorePlaceFor(const QString& home, const QString& configHome, const QString& passwordHome);

// The program's own store: organisation "Oskaby", application "Vintrel", for the
// user, in the platform's native form (the registry key
// HKEY_CURRENT_USER\Software\Oskaby\Vintrel on Windows, Oskaby/Vintrel.conf in
// the configuration folder elsewhere). Opened by construction; a store that
// cannot be opened is not reported.
class TNativeSettingsStore final : public ISettingsStore {
public:
    // At the place StorePlaceFor gives for this process and user.
    TNativeSettingsStore();
    // A skipped store reads nothing and refuses every write.
    explicit TNativeSettingsStore(const TStorePlace& place);
    // Closes without a report: an error already on its way is the one shown.
    ~TNativeSettingsStore() override;
    TNativeSettingsStore(const TNativeSettingsStore&) = delete;
    TNativeSettingsStore& operator=(const TNativeSettingsStore&) = delete;

    QString ReadString(const QString& section, const QString& name, const QString& fallback) override;
    void WriteString(const QString& section, const QString& name, const QString& text) override;

    // Makes the writes so far reach the store, which may hold them back until
    // here; when they do not, throws "'name' の設定に失敗しました" naming the first
    // value written since opening or the last flush.
    void Flush();
    // Flushes and closes the store.
    void Close();

private:
    TStorePlace place_;
    std::unique_ptr<QSettings> settings_;
    bool unreadableAtOpen_ = false;
    QString firstWritten_;
};

}  // namespace vintrel
