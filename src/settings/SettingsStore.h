#pragma once
// The settings' store for the Qt window: QSettings behind the model's store
// interface.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/Settings.h"

class QSettings;

namespace vintrel {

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

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) override;
    void WriteString(std::string_view section, std::string_view name, std::string_view text) override;
    // The same in Qt's strings.
    QString ReadString(const QString& section, const QString& name, const QString& fallback);
    void WriteString(const QString& section, const QString& name, const QString& text);
    using ISettingsStore::ReadInteger;
    using ISettingsStore::WriteInteger;
    std::int32_t ReadInteger(const QString& section, const QString& name, std::int32_t fallback);
    void WriteInteger(const QString& section, const QString& name, std::int32_t value);

    // Makes the writes so far reach the store, which may hold them back until
    // here; when they do not, throws "'name' の設定に失敗しました" naming the first
    // value written since opening or the last flush.
    void Flush() override;
    // Flushes and closes the store.
    void Close();

private:
    TStorePlace place_;
    std::unique_ptr<QSettings> settings_;
    bool unreadableAtOpen_ = false;
    QString firstWritten_;
};

}  // namespace vintrel
