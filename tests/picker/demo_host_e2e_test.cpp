// `wexen picker-demo` end to end on a pseudo-terminal: the picker starts with
// the host's variables, and the chosen program runs once the picker has gone.
#include "tests/picker/picker_process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace wexen::picker::testing {
namespace {

namespace fs = std::filesystem;

TEST(PickerDemoHost, RunsTheChosenFavoriteInItsDirectoryAndWaitsForAKey) {
    std::string pattern = (fs::temp_directory_path() / "wexen-picker-demo-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const fs::path config = dir / "picker.wexen.toml";
    std::ofstream(config) << "[[favorites]]\n"
                             "name = \"Echo\"\n"
                             "program = \"sh\"\n"
                             "args = [\"-c\", \"echo ran-in-$PWD; exit 4\"]\n"
                             "working_directory = \"" << dir.string() << "\"\n"
                             "exit_behavior = \"wait-for-key\"\n"
                             "wait_for_key_on = [4]\n";

    PtyPicker demo({"picker-demo", "--config", config.string()}, picker_environment(dir.string(), {}), host_program());
    ASSERT_TRUE(demo.wait_for_output("Echo"));
    demo.type("\x1b[B"); // down to the favorite
    ASSERT_TRUE(demo.wait_for_output("\x1b[38;5;14m\x1b[1mEcho")); // the selected row: bold cyan
    demo.type("\r");
    ASSERT_TRUE(demo.wait_for_output("[Process exited with code 4]"));
    demo.type("x");
    Finished run = demo.finish();
    EXPECT_EQ(run.exit_code, 4);
    auto release = run.out.find("\x1b]777;wexen;1;pane-controls;release\x1b\\");
    auto ran = run.out.find("ran-in-" + fs::canonical(dir).string());
    ASSERT_NE(release, std::string::npos);
    ASSERT_NE(ran, std::string::npos) << run.out;
    EXPECT_LT(release, ran); // the program runs after the picker has given the terminal back
    fs::remove_all(dir);
}

} // namespace
} // namespace wexen::picker::testing
