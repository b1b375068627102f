/*
 * Tests the path helpers, which work on PathRecord strings in the portable backslash form.
 * JoinPath and its record variants join folders and names, and the folder and name splitters and
 * the numbered-name maker are checked as well. A second group checks the temporary state folder.
 * It is built as a private 0700 folder under TMPDIR, which the fixture points at its scratch
 * folder. If TMPDIR is unusable, or the folder is a planted link or belongs to another user, it
 * falls back to the same folder under /tmp. Subfolder and desktop paths are also covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "files/paths.h"
#include "files_fixture.h"
#include "platform/files.h"

// A separator is added only when the folder does not already end in "\" or "/", and an empty
// folder yields the bare name.
TEST(Paths, JoinPathCases) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\out\\", "a.kv7", "C:\\out\\a.kv7"},
      {"C:\\out/", "a.kv7", "C:\\out/a.kv7"},
      {"C:\\out", "a.kv7", "C:\\out\\a.kv7"},
      {"", "a.kv7", "a.kv7"},
  };
  for (const Case& c : cases) {
    PathRecord out;
    EXPECT_EQ(JoinPath(&out, c.folder, c.name, kPathSize), 0);
    EXPECT_STREQ(out.path, c.expected);
  }
}

TEST(Paths, JoinPathRefusesWhatDoesNotFit) {
  std::string folder(200, 'f');
  // 200 folder characters, one separator and 58 name characters leave exactly one byte for the
  // terminator in a kPathSize field.
  std::string fits(58, 'n');  // 200 + 1 + 58 + 1 = 260
  std::string over(59, 'n');  // 261
  PathRecord out;
  EXPECT_EQ(JoinPath(&out, folder.c_str(), fits.c_str(), kPathSize), 0);
  EXPECT_EQ(std::strlen(out.path), 259u);
  // One character more returns 260 and leaves the output empty rather than holding a cut path.
  EXPECT_EQ(JoinPath(&out, folder.c_str(), over.c_str(), kPathSize), 260);
  EXPECT_STREQ(out.path, "");
  // A missing argument changes nothing.
  std::strcpy(out.path, "kept");
  EXPECT_EQ(JoinPath(&out, nullptr, "x", kPathSize), 0);
  EXPECT_STREQ(out.path, "kept");
  // The name may lie in the output record itself.
  std::strcpy(out.path, "name");
  // The name is read from out.path while out is written, and the result still holds both parts.
  EXPECT_EQ(JoinPath(&out, "dir", out.path, kPathSize), 0);
  EXPECT_STREQ(out.path, "dir\\name");
}

TEST(Paths, FolderAndFileNameOfRecords) {
  PathRecord record, folder;
  std::strcpy(record.path, "C:\\out\\pic.psd");
  char name[kPathSize];
  GetPathFileName(&record, name);
  EXPECT_STREQ(name, "pic.psd");
  EXPECT_EQ(GetPathFolder(&record, &folder), 0);
  // The folder keeps its trailing backslash, so a name can be appended directly.
  EXPECT_STREQ(folder.path, "C:\\out\\");
  // Each helper has its own return code for a null record: 398, 1 and 396 here.
  EXPECT_EQ(GetPathFolder(nullptr, &folder), 398);
  EXPECT_EQ(MakeTempPath(nullptr, "x"), 1);
  EXPECT_EQ(MakeSubfolder(nullptr, "x", &folder), 396);
  PathRecord joined;
  EXPECT_EQ(JoinWithRecordFolder(&joined, &record, "b.psd"), 0);
  EXPECT_STREQ(joined.path, "C:\\out\\b.psd");
  // The true argument adds a trailing backslash after the subfolder name.
  EXPECT_EQ(JoinRecordPath(&joined, &folder, "web", true), 0);
  EXPECT_STREQ(joined.path, "C:\\out\\web\\");
  uint8_t flag = 7;
  EXPECT_EQ(JoinPathCopyingName(&joined, "C:\\d", "n", &flag), 0);
  EXPECT_STREQ(joined.path, "C:\\d\\n");
  // The join sets the flag to 0 whatever it held before.
  EXPECT_EQ(flag, 0);
  char numbered[kPathSize];
  EXPECT_TRUE(MakeNumberedName(numbered, kPathSize, "pic.psd", 3));
  // The number goes before the extension, after a space.
  EXPECT_STREQ(numbered, "pic 3.psd");
  char buffer[kPathSize] = "C:\\x";
  CopyIntoPathRecord(&record, buffer, kPathSize);
  EXPECT_STREQ(record.path, "C:\\x");
}

using TempFolderTest = FilesTest;

// The state folder under /tmp, in the portable form, for a TMPDIR that cannot be used.
static std::string PrivateTmpFolder() { return ToPortablePath("/tmp/quillabrand-" + std::to_string(getuid()) + "/"); }

TEST_F(TempFolderTest, IsAPrivateFolderUnderTmpdir) {
  PathRecord record;
  ASSERT_EQ(MakeTempPath(&record, "name"), 0);
  EXPECT_EQ(std::string(record.path), ToPortablePath(stateFolder) + "name");
  struct stat info;
  ASSERT_EQ(lstat(stateFolder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the owner may read, write or enter the state folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(MakeTempPathWithSeparator(&record, "sub"), 0);
  // The separator variant ends the path with a backslash, so it names a folder.
  EXPECT_EQ(std::string(record.path), ToPortablePath(stateFolder) + "sub\\");
}

TEST_F(TempFolderTest, RefusesAPlantedFolder) {
  std::string other = scratch.path + "/elsewhere";
  ASSERT_EQ(mkdir(other.c_str(), 0777), 0);
  std::string planted = scratch.path + "/quillabrand-" + std::to_string(getuid());
  // A symbolic link in place of the state folder must not be followed, even though it points at a
  // real folder.
  ASSERT_EQ(symlink(other.c_str(), planted.c_str()), 0);
  PathRecord record;
  ASSERT_EQ(MakeTempPath(&record, "name"), 0);
  // The path falls back to the private folder under /tmp instead of the link's target.
  EXPECT_EQ(std::string(record.path), PrivateTmpFolder() + "name");
  ASSERT_EQ(unlink(planted.c_str()), 0);
  // Only root can hand a folder to another user, so this case runs only as root.
  if (getuid() == 0) {  // a folder that another user owns
    ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(MakeTempPath(&record, "name"), 0);
    EXPECT_EQ(std::string(record.path), PrivateTmpFolder() + "name");
  }
}

// Whatever TMPDIR holds, the state files never land in a folder taken
// against the current one.
TEST_F(TempFolderTest, FallsBackToThePrivateFolderUnderTmp) {
  WriteNativeFile(Native("plain-file"), Bytes{1});
  // The values are an empty string, a relative path, a missing folder, a plain file and a
  // 251-character path, and each one must send the state files under /tmp.
  const std::string unusable[] = {"", "relative/folder", "/nonexistent-qb-folder", Native("plain-file"),
                                  "/" + std::string(250, 'd')};
  PathRecord record;
  for (const std::string& tmpdir : unusable) {
    setenv("TMPDIR", tmpdir.c_str(), 1);
    ASSERT_EQ(MakeTempPath(&record, "Quillabrand undo 0"), 0) << tmpdir;
    EXPECT_EQ(std::string(record.path), PrivateTmpFolder() + "Quillabrand undo 0") << tmpdir;
  }
  // With TMPDIR unset the state folder also lands under /tmp.
  unsetenv("TMPDIR");
  ASSERT_EQ(MakeTempPath(&record, "Quillabrand undo 0"), 0);
  EXPECT_EQ(std::string(record.path), PrivateTmpFolder() + "Quillabrand undo 0");
  struct stat info;
  ASSERT_EQ(lstat(("/tmp/quillabrand-" + std::to_string(getuid())).c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Neither group nor others have any permission on the fallback folder.
  EXPECT_EQ(info.st_mode & 077, 0u);
  std::string tooLong(300, 'n');
  // A name too long for the path field gives 260 and an empty path, as JoinPath does.
  EXPECT_EQ(MakeTempPath(&record, tooLong.c_str()), 260);
  EXPECT_STREQ(record.path, "");
}

TEST_F(TempFolderTest, SubfolderIsCreatedAndMayExist) {
  PathRecord folder, out;
  std::strcpy(folder.path, (Portable("")).c_str());
  ASSERT_EQ(MakeSubfolder(&folder, "web_images", &out), 0);
  EXPECT_EQ(std::string(out.path), Portable("web_images\\"));
  struct stat info;
  ASSERT_EQ(stat(Native("web_images").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Making the subfolder again, or creating the folder the output names, succeeds when it already
  // exists.
  EXPECT_EQ(MakeSubfolder(&folder, "web_images", &out), 0);
  EXPECT_EQ(CreateFolderAt(&out), 0);
}

TEST_F(TempFolderTest, DesktopPathEndsWithTheName) {
  const char* home = getenv("HOME");
  std::string savedHome = home ? home : "";
  // HOME is pointed at the scratch folder so the desktop path can be checked, then restored to its
  // old value.
  setenv("HOME", scratch.path.c_str(), 1);
  PathRecord record;
  EXPECT_EQ(MakeDesktopPath(&record, "page.html"), 0);
  EXPECT_EQ(std::string(record.path), Portable("Desktop\\page.html"));
  setenv("HOME", savedHome.c_str(), 1);
}
