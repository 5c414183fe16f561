// A parameterised case's test name from its "name" field, its letters and digits
// only, so that the test's name reads as the case ("left held turns further left":
// ".../leftheldturnsfurtherleft") and stays the same from run to run.
#pragma once
#include <gtest/gtest.h>
#include <cctype>
#include <string>

namespace fakes {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (unsigned char c : std::string(info.param.name))
            if (std::isalnum(c)) name += static_cast<char>(c);
        return name;
    }
};

}  // namespace fakes
