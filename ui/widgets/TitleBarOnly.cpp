// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/TitleBarOnly.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

// The window types Qt's X11 platform adds before the one it derives from the flags, read from
// this dynamic property of the window when it sets the flags (the toolbar type's bit).
constexpr const char* kX11WindowTypes = "_q_xcb_wm_window_type";
constexpr int kX11ToolbarType = 0x000008;

// Sets the window types on the dialog's native window after Qt has made it, before it is
// mapped: the Show event comes between the two.
class TitleBarOnlyFilter : public QObject {
 public:
  explicit TitleBarOnlyFilter(QWidget* dialog) : QObject(dialog) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
    if (window == nullptr || window->property(kX11WindowTypes).isValid()) return false;
    window->setProperty(kX11WindowTypes, kX11ToolbarType);
    // Qt reads the property only when the flags change: change them there and back.
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags ^ Qt::WindowContextHelpButtonHint);
    window->setFlags(flags);
    return false;
  }
};

}  // namespace

void AskForTitleBarOnly(QWidget* dialog) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  dialog->installEventFilter(new TitleBarOnlyFilter(dialog));
}

}  // namespace ui
