// A tab width large enough to make the fragment unholdable must be refused from
// the size count alone. The test binary's operator new records the largest
// request, so a converter that allocates first and checks later is caught even
// where the system would grant the memory lazily.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace {
std::atomic<std::size_t> largestRequest{0};
}  // namespace

void* operator new(std::size_t size)
{
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace vintrel {
namespace {

constexpr std::size_t kFewPages = 1 << 16;

TConvertOptions TabWidth(const char* tabSpace)
{
    return {.CommentColor = true, .ColBold = false, .ColColor = false, .TabSpace = tabSpace};
}

void ExpectRefusedWithoutAllocating(const std::string& text, const TConvertOptions& options,
                                    std::size_t limit = kDefaultFragmentLimit)
{
    largestRequest = 0;
    try {
        (void)ConvertSourceToHtml(text, options, limit);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfCapacity& e) {
        EXPECT_STREQ(e.what(), "文字列の大きさが メモ の制限を越えました");
    }
    EXPECT_LT(largestRequest.load(), kFewPages);

    largestRequest = 0;
    EXPECT_THROW((void)FragmentSize(text, options, limit), EOutOfCapacity);
    EXPECT_LT(largestRequest.load(), kFewPages);
}

TEST(Capacity, LargestTabWidthWithOneTab)
{
    ExpectRefusedWithoutAllocating("\t", TabWidth("2147483647"));
}

TEST(Capacity, TabsThatPassTheLimitOnlyTogether)
{
    // One tab of 10^8 blanks is 600 MB, under the default limit; two are not.
    ASSERT_LT(std::size_t{600'000'000}, kDefaultFragmentLimit);
    ExpectRefusedWithoutAllocating("a\tb\tc", TabWidth("100000000"));
}

// Long texts of short tabs and blanks, just over a caller's limit: no guess
// at the size may stand in for the count.
TEST(Capacity, LongTextJustOverTheCallersLimit)
{
    const std::string text = std::string(100000, ' ') + "\t";  // 600012 bytes of fragment
    ExpectRefusedWithoutAllocating(text, TabWidth("2"), 600011);
    EXPECT_EQ(ConvertSourceToHtml(text, TabWidth("2"), 600012).size(), 600012u);
}

// A long text that could pass no usual limit still meets a tiny one.
TEST(Capacity, LongTextAgainstALimitSmallerThanAnyLineEnd)
{
    const std::string text(70000, 'x');
    for (const std::size_t limit : {std::size_t{0}, std::size_t{10}, std::size_t{63}, std::size_t{64}})
        ExpectRefusedWithoutAllocating(text, TabWidth("2"), limit);
}

TEST(Capacity, NoTabNoLimit)
{
    EXPECT_EQ(ConvertSourceToHtml("x y", TabWidth("2147483647")), "x&nbsp;y");
}

TEST(Capacity, CallerLimitIsInclusive)
{
    const TConvertOptions options = TabWidth("4");
    const std::string text = "\tx\r\n";  // 4 * "&nbsp;", x, "<br>", CR LF
    ASSERT_EQ(FragmentSize(text, options), 31u);
    EXPECT_EQ(ConvertSourceToHtml(text, options, 31).size(), 31u);
    EXPECT_THROW((void)ConvertSourceToHtml(text, options, 30), EOutOfCapacity);
    EXPECT_THROW((void)FragmentSize(text, options, 30), EOutOfCapacity);
    EXPECT_EQ(ConvertSourceToHtml("", options, 0), "");
}

}  // namespace
}  // namespace vintrel
