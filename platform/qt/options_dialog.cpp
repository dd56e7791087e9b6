#include "platform/qt/options_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <functional>
#include <string>

#include "platform/errors.h"
#include "platform/qt/asset_path.h"
#include "platform/posix/dispatch.h"
#include "platform/qt/primary_screen.h"
#include "platform/qt/twip_scale.h"

namespace velmora {
namespace {

QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The places were drawn for the classic look: small check box indicators
// and frame captions set into the frame's top line. Qt's built-in Windows
// style draws controls so on every desktop, so no caption depends on the
// metrics of the desktop's theme. Null if this Qt lacks it.
QStyle* classicStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(QCoreApplication::instance());
  }
  return style;
}

// A small sans-serif face, the same on every desktop: at 7 points DejaVu
// Sans (Debian's own sans-serif default), "Every quarter hour" still fits
// beside its indicator in its box; at 7.5 it would not.
QFont dialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(7);
  return font;
}

// At the primary screen's logical resolution, so the dialog keeps the size
// in inches it was drawn for.
QRect pixelRect(const TwipScale& scale, const TwipRect& r) {
  return scale.deviceRect(r.left, r.top, r.width, r.height);
}

// The place of a control inside its frame.
TwipRect inside(const TwipRect& place, const TwipRect& frame) {
  return {place.left - frame.left, place.top - frame.top, place.width, place.height};
}

// Shows the model's value; a click goes to the model, never to Qt's own
// cycle of states.
class ModelBox : public QCheckBox {
 public:
  ModelBox(std::string_view caption, std::function<void()> clicked, QWidget* parent)
      : QCheckBox(latin1(caption), parent), clicked_(std::move(clicked)) {}

 protected:
  void nextCheckState() override { clicked_(); }

 private:
  std::function<void()> clicked_;
};

QGroupBox* makeFrame(const DialogControl& description, const TwipScale& scale, QWidget* parent) {
  auto* frame = new QGroupBox(latin1(description.caption), parent);
  frame->setObjectName(latin1(description.name));
  frame->setGeometry(pixelRect(scale, description.place));
  return frame;
}

QPushButton* makeButton(const DialogControl& description, const TwipScale& scale,
                        QWidget* parent) {
  auto* button = new QPushButton(latin1(description.caption), parent);
  button->setObjectName(latin1(description.name));
  button->setGeometry(pixelRect(scale, description.place));
  // Enter on a focused button clicks that button, not the default one.
  button->setAutoDefault(true);
  return button;
}

Qt::CheckState checkStateOf(std::int16_t value) {
  switch (value) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
  }
  return Qt::Unchecked;
}

}  // namespace

OptionsDialog::OptionsDialog(const DialogDescription& description, Form2Events& events,
                             QWidget* parent)
    : OptionsDialog(
          description,
          [&events](Form2Event event) {
            runHandler(eventName(event), [&events, event] { velmora::raise(events, event); });
          },
          parent) {}

OptionsDialog::OptionsDialog(const DialogDescription& description, Raise raise, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      raise_(std::move(raise)),
      model_(int(description.checkBoxes.size())) {
  QScreen& screen = primaryScreen();
  const TwipScale scale = TwipScale::logical(screen);

  if (QStyle* style = classicStyle()) setStyle(style);
  setWindowTitle(latin1(description.title));
  setWindowIcon(QIcon(assetPath(assets::kProgramIcon)));
  setFont(dialogFont());

  // Created in focus order, each frame before its first box; the frames
  // never take the focus.
  std::vector<QGroupBox*> frames(description.frames.size(), nullptr);
  for (const CheckBoxControl& box : description.checkBoxes) {
    QGroupBox*& frame = frames.at(std::size_t(box.frame));
    if (!frame) frame = makeFrame(description.frames[std::size_t(box.frame)], scale, this);
    const int number = int(checks_.size()) + 1;
    auto* widget = new ModelBox(box.control.caption, [this, number] {
      model_.click(number);
      showValue(number);
    }, frame);
    widget->setObjectName(latin1(box.control.name));
    widget->setGeometry(
        pixelRect(scale, inside(box.control.place, description.frames[std::size_t(box.frame)].place)));
    checks_.push_back(widget);
  }
  for (std::size_t i = 0; i < description.frames.size(); ++i)
    if (!frames[i]) makeFrame(description.frames[i], scale, this);
  std::vector<QPushButton*> buttons;
  for (const DialogControl& button : description.buttons)
    buttons.push_back(makeButton(button, scale, this));
  if (buttons.size() != 3) throw RuntimeError("the options dialog needs three buttons");
  command1_ = buttons[0];
  command2_ = buttons[1];
  command3_ = buttons[2];
  command1_->setDefault(true);
  if (QStyle* style = classicStyle())
    for (QWidget* child : findChildren<QWidget*>()) child->setStyle(style);

  std::vector<QWidget*> order(checks_.begin(), checks_.end());
  order.insert(order.end(), {command1_, command2_, command3_});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  if (!checks_.empty()) checks_.front()->setFocus();

  connectButton(command1_, Form2Event::Command1Click);
  connectButton(command2_, Form2Event::Command2Click);
  connectButton(command3_, Form2Event::Command3Click);

  const QSize client = scale.deviceSize(description.clientWidth, description.clientHeight);
  setFixedSize(client);
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client,
                                  screen.availableGeometry()));
}

std::int16_t OptionsDialog::checkValue(int checkBox) const { return model_.value(checkBox); }

void OptionsDialog::setCheckValue(int checkBox, std::int16_t value) {
  model_.setValue(checkBox, value);
  showValue(checkBox);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would only reject() on Esc; here Esc is a click on Cancel, so
  // its handler runs as for the mouse.
  if (event->matches(QKeySequence::Cancel)) {
    command2_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void OptionsDialog::showValue(int checkBox) {
  checks_.at(std::size_t(checkBox) - 1)->setCheckState(checkStateOf(model_.value(checkBox)));
}

void OptionsDialog::connectButton(QPushButton* button, Form2Event event) {
  connect(button, &QPushButton::clicked, this, [this, event] { raise_(event); });
}

}  // namespace velmora
