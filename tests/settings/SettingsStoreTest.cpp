// Where the store lives when the environment names no home, and a store that
// has no place at all.
#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "TestCases.h"
#include "settings/SettingsStore.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

struct PlaceCase {
    // Becomes the test's name, where Google Test takes only letters, digits and underscores.
    std::string name;
    const char* home;
    const char* configHome;
    const char* passwordHome;
    bool platformDefault;
    // Empty when the platform's default place is used, and when there is no place at all;
    // platformDefault tells the two apart.
    const char* file;
};

using test::PrintTo;

class StorePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(StorePlaceTest, OnlyAHomeHoldsTheStore)
{
    const PlaceCase& c = GetParam();
    const TStorePlace place = StorePlaceFor(QString::fromUtf8(c.home), QString::fromUtf8(c.configHome),
                                            QString::fromUtf8(c.passwordHome));
    EXPECT_EQ(place.platformDefault, c.platformDefault);
    EXPECT_EQ(place.file.toStdString(), c.file);
}

// A home, or an absolute config home, leaves the place to the platform. Without either the store
// goes below the password home, and a relative path counts as none: cfg is passed over for
// /home/p, and p alone gives no place.
INSTANTIATE_TEST_SUITE_P(
    Environments, StorePlaceTest,
    ::testing::Values(PlaceCase{"HomeSet", "/home/u", "", "/home/p", true, ""},
                      PlaceCase{"HomeAndConfigHomeSet", "/home/u", "/cfg", "/home/p", true, ""},
                      PlaceCase{"NoHomeButAnAbsoluteConfigHome", "", "/cfg", "/home/p", true, ""},
                      PlaceCase{"NoHome", "", "", "/home/p", false, "/home/p/.config/Oskaby/Vintrel.conf"},
                      PlaceCase{"NoHomeAndARelativeConfigHome", "", "cfg", "/home/p", false,
                                "/home/p/.config/Oskaby/Vintrel.conf"},
                      PlaceCase{"NoHomeAnywhere", "", "", "", false, ""},
                      PlaceCase{"NoHomeAndARelativePasswordHome", "", "", "p", false, ""}),
    [](const ::testing::TestParamInfo<PlaceCase>& tested) { return tested.param.name; });

TEST(SkippedStoreTest, ReadsNothingAndRefusesEveryWrite)
{
    // Neither a default place nor a file: reads must hand back the caller's default, and a write
    // must throw instead of being lost in silence.
    TNativeSettingsStore store(TStorePlace{.platformDefault = false, .file = {}});
    EXPECT_EQ(store.ReadString(QStringLiteral("Setting"), QStringLiteral("FontName"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Startup"), QStringLiteral("Left"), 20), 20);
    try {
        store.WriteInteger(QStringLiteral("Setting"), QStringLiteral("FontSize"), 9);
        ADD_FAILURE() << "the write was taken";
    } catch (const ERegistryException& error) {
        EXPECT_STREQ(error.what(), "'FontSize' の設定に失敗しました");
    }
    // With no write taken there is nothing left to fail at the close.
    EXPECT_NO_THROW(store.Close());
}

}  // namespace
}  // namespace vintrel
