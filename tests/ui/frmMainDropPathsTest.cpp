// SPDX-License-Identifier: GPL-3.0-or-later
// What a drop may bring into the list: only absolute paths without "." or ".." components.
// A relative file URL would name whatever the program's working directory is, not a folder
// the user dragged; such a URL is passed over like a dropped file.
#include <unistd.h>

#include <QRadioButton>
#include <QUrl>
#include <climits>
#include <filesystem>

#include "frmMainFixture.h"

namespace frmmaintest {
namespace {

// Runs the test inside a folder of its own and goes back to where it was afterwards.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr) saved_ = here;
    if (::chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
  }
  ~WorkingDirectory() {
    if (!saved_.empty() && ::chdir(saved_.c_str()) != 0)
      ADD_FAILURE() << "cannot go back to " << saved_;
  }

 private:
  std::string saved_;
};

using frmMainDropPaths = MainWindowFixture;

TEST_F(frmMainDropPaths, RelativeAndDottedFileUrlsAddNothingAndTheWorkingDirectoryStays) {
  tree.Dir("work/sub/deeper");
  tree.File("work/sub/keep.txt", 7);
  const std::string dragged = tree.Dir("dragged");
  WorkingDirectory inside(tree.Path("work"));
  const QString work = QString::fromStdString(tree.Path("work"));

  struct Case {
    QUrl url;
    QString localFile;  // what the URL gives as a local path: the form that is refused
  };
  const Case cases[] = {
      {QUrl(QStringLiteral("file:.")), QStringLiteral(".")},
      {QUrl(QStringLiteral("file:sub")), QStringLiteral("sub")},
      {QUrl(QStringLiteral("file:./sub/..")), QStringLiteral("./sub/..")},
      {QUrl(QStringLiteral("file://") + work + QStringLiteral("/./sub")),
       work + QStringLiteral("/./sub")},
      {QUrl(QStringLiteral("file://") + work + QStringLiteral("/sub/..")),
       work + QStringLiteral("/sub/..")},
  };
  QList<QUrl> urls;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.url.isLocalFile()) << c.url.toString().toStdString();
    ASSERT_EQ(c.url.toLocalFile(), c.localFile) << c.url.toString().toStdString();
    urls.push_back(c.url);
  }
  // A real folder dropped after them is still added: the others were passed over, not fatal.
  urls.push_back(QUrl::fromLocalFile(QString::fromStdString(dragged)));

  window->Option1[2]->setChecked(true);  // the whole subtree: "." would list everything here
  QMimeData data;
  data.setUrls(urls);
  Drop(&data);

  EXPECT_EQ(Keys(), std::vector<std::string>{dragged});
  EXPECT_TRUE(Idle());

  // Deleting what is listed cannot reach the working directory: nothing of it is listed.
  window->ListItems().SetSelected(1, true);
  fixtures::AnswerNextModal(
      [](QWidget* dialog) { fixtures::PressButton(dialog, QStringLiteral("はい(Y)")); });
  window->Command3->click();
  EXPECT_FALSE(std::filesystem::exists(dragged));
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("work/sub/deeper")));
  EXPECT_EQ(std::filesystem::file_size(tree.Path("work/sub/keep.txt")), 7u);
}

}  // namespace
}  // namespace frmmaintest
