// The converter tests' main: VINTREL_TEST_SCAN_PATH names the scan path to
// force (table, sse2, ssse3, avx2), so that every path runs every test on
// every machine that has it; a path the processor lacks skips them all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace {

class ForcedScanPath : public ::testing::Environment {
public:
    explicit ForcedScanPath(std::string_view name) : name_(name) {}

    void SetUp() override
    {
        for (const vintrel::ScanPath path : {vintrel::ScanPath::Table, vintrel::ScanPath::Sse2,
                                             vintrel::ScanPath::Ssse3, vintrel::ScanPath::Avx2}) {
            if (name_ != vintrel::ScanPathName(path))
                continue;
            if (!vintrel::SelectScanPath(path))
                GTEST_SKIP() << "this processor has no " << name_;
            ASSERT_EQ(vintrel::ActiveScanPath(), path);
            return;
        }
        FAIL() << "no scan path named " << name_;
    }

private:
    std::string_view name_;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* name = std::getenv("VINTREL_TEST_SCAN_PATH"))
        ::testing::AddGlobalTestEnvironment(new ForcedScanPath(name));
    return RUN_ALL_TESTS();
}
