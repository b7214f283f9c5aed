// SPDX-License-Identifier: GPL-3.0-or-later
// The shared modal-dialog answering fixture: nested answers, and the watchdog that turns a
// dialog left open into a failure instead of a hang.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include "fixtures/ModalAnswer.h"

namespace {

TEST(ModalAnswer, AnswersNestedDialogsInTheOrderTheyOpen) {
  fixtures::ModalWatchdog watchdog;
  QDialog outer;
  outer.setWindowTitle(QStringLiteral("outer"));
  auto* open = new QPushButton(QStringLiteral("開く(&O)"), &outer);
  QString innerText;
  QObject::connect(open, &QPushButton::clicked, &outer, [&] {
    QMessageBox inner(QMessageBox::Question, QStringLiteral("Quillmo"), QStringLiteral("内側"),
                      QMessageBox::Yes | QMessageBox::No, &outer);
    if (inner.exec() == QMessageBox::Yes) outer.accept();
  });
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog, &outer);
    fixtures::AnswerNextModal([&](QWidget* inner) {
      innerText = fixtures::MessageBoxText(inner);
      fixtures::PressButton(inner, QMessageBox::Yes);
    });
    fixtures::PressButton(dialog, QStringLiteral("開く(O)"));
  });
  EXPECT_EQ(outer.exec(), QDialog::Accepted);
  EXPECT_EQ(innerText, QStringLiteral("内側"));
  EXPECT_EQ(fixtures::PendingModalAnswers(), 0);
}

// An answer that fails before closing its dialog must not hang the test: the dialog is
// rejected and the failure recorded.
TEST(ModalAnswer, ADialogLeftOpenAfterItsAnswerIsRejectedAndReported) {
  QDialog dialog;
  int result = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        fixtures::ModalWatchdog watchdog(300);
        fixtures::AnswerNextModal([](QWidget*) {}, 300);
        result = dialog.exec();
      },
      "dialog still open after its answer ran");
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ModalAnswer, AnUnansweredDialogIsRejectedWhileAWatchdogLives) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"), QStringLiteral("誰も答えない"));
  QElapsedTimer clock;
  clock.start();
  EXPECT_NONFATAL_FAILURE(
      {
        fixtures::ModalWatchdog watchdog(300);
        box.exec();
      },
      "誰も答えない");
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST(ModalAnswer, AnAnswerWhoseDialogNeverCameIsReported) {
  EXPECT_NONFATAL_FAILURE(
      {
        fixtures::ModalWatchdog watchdog;
        fixtures::AnswerNextModal([](QWidget*) {});
      },
      "never used");
  EXPECT_EQ(fixtures::PendingModalAnswers(), 0);
}

}  // namespace
