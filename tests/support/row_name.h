#pragma once

#include <gtest/gtest.h>
#include <string>

namespace loomvane::test {

// Table rows print as their name, which is also the test's name.
template <class Row> std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

} // namespace loomvane::test
