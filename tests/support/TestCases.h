#pragma once
// Table-driven tests name each row by its `name`: in the test's own name and in
// the failure output, where gtest would otherwise dump the row's bytes.

#include <cctype>
#include <concepts>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vintrel::test {

template <class Case>
concept NamedCase = requires(const Case& c)
{
    {
        c.name
        } -> std::convertible_to<std::string>;
};

// The name generator of INSTANTIATE_TEST_SUITE_P; gtest takes letters, digits
// and underscores only, so the rest of a readable name is dropped.
struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& tested) const
    {
        std::string name = tested.param.name;
        std::erase_if(name, [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_'); });
        return name;
    }
};

// gtest finds this through `using test::PrintTo;` in the test's namespace.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace vintrel::test
