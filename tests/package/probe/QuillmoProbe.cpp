// SPDX-License-Identifier: GPL-3.0-or-later
// A look inside the real program, for the tests of the unpacked package. Qt loads it into
// the program as a generic plugin (QT_PLUGIN_PATH=<dir above generic/>,
// QT_QPA_GENERIC_PLUGINS=quillmoprobe), so the program under test is the installed binary
// itself, unchanged. The probe waits for the main window, does what QUILLMO_PROBE asks,
// writes what it saw as JSON to QUILLMO_PROBE_OUT and ends the process:
//   list    wait for the message box an add ends with; report the list's paths, the count
//           panel, the message and the Qt platform the program runs on
//   help    catch the file the help command opens
//   picker  open the folder picker; report its accept and reject buttons' texts
// It finds the window's parts by their object names, as a user finds them by their looks.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

namespace {

class Probe : public QObject {
  Q_OBJECT

 public:
  Probe() {
    what_ = qEnvironmentVariable("QUILLMO_PROBE");
    out_ = qEnvironmentVariable("QUILLMO_PROBE_OUT");
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &Probe::Poll);
    poll->start(20);
    QTimer::singleShot(30000, this, [this] { Finish({{QStringLiteral("timeout"), true}}); });
  }

 public slots:
  void OpenFile(const QUrl& url) { Finish({{QStringLiteral("opened"), url.toLocalFile()}}); }

 private:
  static QWidget* MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == QStringLiteral("frmMain") && top->isVisible()) return top;
    }
    return nullptr;
  }

  void Poll() {
    QWidget* window = MainWindow();
    if (window == nullptr) return;
    if (what_ == QStringLiteral("list")) {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr) ReportList(window, box->text());
    } else if (what_ == QStringLiteral("help")) {
      if (started_) return;
      started_ = true;
      QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OpenFile");
      window->findChild<QAction*>(QStringLiteral("mn_help"))->trigger();
      QTimer::singleShot(2000, this, [this] { Finish({{QStringLiteral("opened"), QString()}}); });
    } else if (what_ == QStringLiteral("picker")) {
      if (!started_) {
        started_ = true;
        QAction* add = window->findChild<QAction*>(QStringLiteral("mn_add"));
        QTimer::singleShot(0, add, &QAction::trigger);  // the picker's exec() blocks
        return;
      }
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      QJsonObject seen;
      for (QAbstractButton* button : buttons->buttons()) {
        const auto role = buttons->buttonRole(button);
        if (role == QDialogButtonBox::AcceptRole) seen[QStringLiteral("accept")] = button->text();
        if (role == QDialogButtonBox::RejectRole) seen[QStringLiteral("reject")] = button->text();
      }
      Finish(seen);
    } else {
      Finish({{QStringLiteral("error"), QStringLiteral("unknown QUILLMO_PROBE")}});
    }
  }

  void ReportList(QWidget* window, const QString& message) {
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("ListView1"));
    QJsonArray paths;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      paths.append(model->index(row, 2).data().toString());
    }
    Finish({{QStringLiteral("paths"), paths},
            {QStringLiteral("count"), window->findChild<QLabel*>(QStringLiteral("Panel1"))->text()},
            {QStringLiteral("message"), message},
            {QStringLiteral("platform"), QGuiApplication::platformName()}});
  }

  void Finish(const QJsonObject& seen) {
    QFile file(out_);
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(seen).toJson());
    file.close();
    std::_Exit(0);
  }

  QString what_;
  QString out_;
  bool started_ = false;
};

}  // namespace

class QuillmoProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key.compare(QStringLiteral("quillmoprobe"), Qt::CaseInsensitive) == 0 ? new Probe
                                                                                 : nullptr;
  }
};

#include "QuillmoProbe.moc"
