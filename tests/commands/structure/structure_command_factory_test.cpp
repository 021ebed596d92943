#include "commands/structure/structure_command_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "structure_fixture.h"

namespace qw {
namespace {

using StructureCommandFactoryTest = testing::StructureTest;

// Every class the command table takes from this library answers the identifier it is made
// under, with a caption of its own (not the internal-error text of helper commands).
TEST_F(StructureCommandFactoryTest, EveryBuiltIdentifierMakesItsOwnCommandWithACaption) {
  OpenWithHeaders(u"text");
  int32_t built = 0;
  for (int32_t ordinal = 0; ordinal < 340; ++ordinal) {
    const auto id = static_cast<RichEditCommandId>(ordinal);
    if (!IsStructureCommand(id)) {
      EXPECT_EQ(CreateStructureCommand(Control(), id), nullptr) << ordinal;
      continue;
    }
    ++built;
    std::unique_ptr<RichEditCommand> command = CreateStructureCommand(Control(), id);
    ASSERT_NE(command, nullptr) << ordinal;
    EXPECT_EQ(command->Id(), id) << ordinal;
    const std::string caption = Utf16ToUtf8(command->GetMenuCaption());
    EXPECT_FALSE(caption.empty()) << ordinal;
    EXPECT_EQ(caption.find("nternal"), std::string::npos) << ordinal << " " << caption;
    UiState(*command);  // answers without raising in the main text
  }
  EXPECT_EQ(built, 92);
}

}  // namespace
}  // namespace qw
