#include "settings/backend/absolute_path.h"

#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

TEST(AbsolutePath, KeepsDotDotAndDropsOnlyDotsAndRepeatedSeparators) {
    const std::pair<const char*, const char*> rows[] = {
        {"picker.wexen.toml", "/home/user/work/picker.wexen.toml"},
        {"./picker.wexen.toml", "/home/user/work/picker.wexen.toml"},
        {"a//./b.toml", "/home/user/work/a/b.toml"},
        {"../a/./b.toml", "/home/user/work/../a/b.toml"},
        {"link/../picker.wexen.toml", "/home/user/work/link/../picker.wexen.toml"},
        {"/etc/wexen/../wexen.toml", "/etc/wexen/../wexen.toml"},
        {"/p dir/p.toml", "/p dir/p.toml"},
    };
    for (const auto& [path, expected] : rows)
        EXPECT_EQ(AbsolutePath(path, "/home/user/work"), expected) << path;
}

// Through a symbolic link to a folder, ".." leads beside the link's target:
// the path names the file that the system opens.
TEST(AbsolutePath, DotDotThroughASymbolicLinkNamesTheFileTheSystemOpens) {
    test_files::TemporaryFolder folder;
    const std::filesystem::path root = folder.Path();
    const std::filesystem::path work = test_files::MakeLinkedFolder(root);
    test_files::WriteText(work / "picker.wexen.toml", "beside the link");
    test_files::WriteText(root / "real" / "picker.wexen.toml", "beside the target");

    const std::string path = AbsolutePath("link/../picker.wexen.toml", work);
    EXPECT_EQ(test_files::ReadText(path), "beside the target") << path;
    EXPECT_TRUE(std::filesystem::equivalent(path, root / "real" / "picker.wexen.toml"));
}

} // namespace
} // namespace wexen::settings
