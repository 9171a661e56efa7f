#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QVariant>
#include <string>
#include <vector>

#include "app/NativePath.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"
#include "shared/Platform.h"
#include "shared/ProgramNames.h"

namespace vintrel {

namespace {

QString ApplicationName()
{
    return QString::fromLatin1(kApplicationTitle);
}

QString OrganisationName()
{
    return QString::fromLatin1(kOrganisationName);
}

// Null for a skipped store.
std::unique_ptr<QSettings> OpenSettings(const TStorePlace& place)
{
    if (place.platformDefault)
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, OrganisationName(),
                                           ApplicationName());
    if (place.file.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(place.file, QSettings::NativeFormat);
}

// The user's home as the password database gives it; none where it names no
// folder that exists ("/nonexistent" is the usual way to say there is none).
QString PasswordHome()
{
    const QString home = FromNativePath(platform::AccountHome());
    if (!home.isEmpty() && QFileInfo(home).isDir())
        return home;
    return {};
}

QString KeyOf(const QString& section, const QString& name)
{
    return section + u'/' + name;
}

[[noreturn]] void Fail(std::string_view pattern, const QString& name)
{
    throw ERegistryException(msg::Format(pattern, name.toStdString()));
}

QString Q(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TStorePlace StorePlaceFor(const QString& home, const QString& configHome, const QString& passwordHome)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (home.isEmpty() && !configHome.startsWith(u'/')) {
        // Qt would take "/" for the home.
        if (!passwordHome.startsWith(u'/'))
            return {.platformDefault = false, .file = {}};
        return {.platformDefault = false,
                .file = passwordHome + QStringLiteral("/.config/") + OrganisationName() + u'/' +
                        ApplicationName() + QStringLiteral(".conf")};
    }
#else
    Q_UNUSED(home);
    Q_UNUSED(configHome);
    Q_UNUSED(passwordHome);
#endif
    return {};
}

TNativeSettingsStore::TNativeSettingsStore()
    : TNativeSettingsStore(
          StorePlaceFor(qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"), PasswordHome()))
{
}

TNativeSettingsStore::TNativeSettingsStore(const TStorePlace& place)
    : place_(place), settings_(OpenSettings(place))
{
    if (!settings_)
        return;
    // An unreadable store is not reported here; the reads then find nothing and
    // Close() tells whether the writes were lost.
    unreadableAtOpen_ = settings_->status() == QSettings::AccessError;
}

TNativeSettingsStore::~TNativeSettingsStore() = default;

std::string TNativeSettingsStore::ReadString(std::string_view section, std::string_view name,
                                             std::string_view fallback)
{
    return ReadString(Q(section), Q(name), Q(fallback)).toStdString();
}

void TNativeSettingsStore::WriteString(std::string_view section, std::string_view name, std::string_view text)
{
    WriteString(Q(section), Q(name), Q(text));
}

std::int32_t TNativeSettingsStore::ReadInteger(const QString& section, const QString& name, std::int32_t fallback)
{
    return ReadInteger(section.toStdString(), name.toStdString(), fallback);
}

void TNativeSettingsStore::WriteInteger(const QString& section, const QString& name, std::int32_t value)
{
    WriteInteger(section.toStdString(), name.toStdString(), value);
}

QString TNativeSettingsStore::ReadString(const QString& section, const QString& name, const QString& fallback)
{
    const QString key = KeyOf(section, name);
    if (!settings_ || !settings_->contains(key))
        return fallback;
    const QVariant value = settings_->value(key);
    // Present but handed back as nothing: "@Invalid()", or a "@Variant(...)"
    // that does not decode.
    if (!value.isValid())
        Fail(msg::kCannotGetValue, name);
    // Byte arrays, lists ("1, 2" unquoted), decoded variants of other types, or
    // in the registry anything but REG_SZ and REG_EXPAND_SZ.
    if (value.typeId() != QMetaType::QString)
        Fail(msg::kInvalidDataType, name);
    return value.toString();
}

void TNativeSettingsStore::WriteString(const QString& section, const QString& name, const QString& text)
{
    if (!settings_)
        Fail(msg::kCannotSetValue, name);
    const QString key = KeyOf(section, name);
    // A value that already holds this text is left alone, so a store that cannot
    // be written loses nothing, and reports nothing, as long as nothing changed.
    if (const QVariant current = settings_->value(key);
        current.typeId() == QMetaType::QString && current.toString() == text)
        return;
    const bool failedBefore = settings_->status() == QSettings::AccessError;
    settings_->setValue(key, text);
    // The registry refuses at once; a file refuses only when it is written out.
    if (!failedBefore && settings_->status() == QSettings::AccessError)
        Fail(msg::kCannotSetValue, name);
    if (firstWritten_.isEmpty())
        firstWritten_ = name;
}

void TNativeSettingsStore::Flush()
{
    if (!settings_)
        return;
    settings_->sync();
    if (firstWritten_.isEmpty())
        return;
    bool lost = settings_->status() == QSettings::AccessError;
    if (lost && unreadableAtOpen_) {
        // The status only repeats what went wrong at the opening. Writes that did
        // not get through stay held back, and a fresh opening tries them again.
        lost = OpenSettings(place_)->status() == QSettings::AccessError;
    }
    const QString name = firstWritten_;
    firstWritten_.clear();
    if (lost)
        Fail(msg::kCannotSetValue, name);
}

void TNativeSettingsStore::Close()
{
    if (!settings_)
        return;
    // Closed even when the flush fails: an error then leaves the step.
    const auto close = qScopeGuard([this] { settings_.reset(); });
    Flush();
}

}  // namespace vintrel
