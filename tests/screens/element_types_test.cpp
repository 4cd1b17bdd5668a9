// The element-type table: the parameter counts the maps read and the labels
// the trace writes in the aperture rows, for every type, and no entry for
// the end of the line or an unknown type.
#include <gtest/gtest.h>

#include "engine/trace/aperture_lines.h"
#include "resources/element_types.h"

namespace zv {
namespace {

TEST(ElementTypes, EveryTypeHasItsCountAndTheTracesLabel) {
  const int counts[] = {1, 2, 2, 4, 4, 3, 5, 4, 5, 5, 5, 1, 3, 5, 1, 5};
  for (int code = 1; code <= 16; ++code) {
    SCOPED_TRACE(code);
    const ElementTypeEntry* t = ELEMENTTYPE(code);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->code, code);
    EXPECT_EQ(t->parameters, counts[code - 1]);
    EXPECT_EQ(std::string(t->label), apertureLabel(code));
    EXPECT_EQ(t->label.size(), 4u);
  }
  for (int code : {0, -1, 17, 1000}) EXPECT_EQ(ELEMENTTYPE(code), nullptr) << code;
}

}  // namespace
}  // namespace zv
