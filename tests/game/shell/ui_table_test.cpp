// What the UI table's compile-time checks cannot hold (member function pointers are no
// constants under the undefined-behaviour sanitizer): actions sit on the rows they belong to
#include <gtest/gtest.h>

#include <variant>

#include "game/shell/ui_table.hpp"

namespace tovalen {
namespace {

TEST(UiTable, ClicksSitOnButtonsAndEveryPopupAloneHasItsCloseOperation) {
  for (const UiRef& ref : UiTable) {
    const bool button = std::holds_alternative<tv::Handle<tv::Button> TovalenRovuvuDE::*>(ref.member);
    EXPECT_TRUE(!ref.click || button) << ref.field;
    EXPECT_EQ(ref.close != nullptr, ref.role == UiRole::Popup) << ref.field;
  }
}

}  // namespace
}  // namespace tovalen
