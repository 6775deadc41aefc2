// The real message boxes: their icon says what kind of message they carry, and they are
// parented to the window, or to the dialog open at the time, so that they open above it.
#include "ui/prompter.h"

#include "support/qstring_printer.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quavix {
namespace {

struct ShownBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString text;
    bool modal = false;
};

// Runs `ask`, which opens a modal box; once the box runs its event loop, notes what it is and
// closes it.
ShownBox Answered(const std::function<void()>& ask) {
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = {box->icon(), box->parentWidget(), box->text(), box->isModal()};
        box->done(QMessageBox::Ok);
    });
    ask();
    return shown;
}

TEST(DialogPrompter, EachKindOfMessageHasItsIconAndTheWindowAsParent) {
    QMainWindow window;
    DialogPrompter prompter(&window);
    struct Case {
        Prompter::Kind kind;
        QMessageBox::Icon icon;
    };
    for (const Case c : {Case{Prompter::Kind::Error, QMessageBox::Critical}, Case{Prompter::Kind::Refusal, QMessageBox::Warning},
                         Case{Prompter::Kind::Note, QMessageBox::Information}}) {
        const ShownBox shown = Answered([&] { prompter.Tell(c.kind, "Unable to write to /x/qxcon.ini"); });
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.parent, &window);
        EXPECT_TRUE(shown.modal);
        EXPECT_EQ(shown.text, "Unable to write to /x/qxcon.ini");
    }
}

// A message from within a modal dialog (the figure choice writing qxcon.ini) belongs to that
// dialog: it is raised above it instead of opening beneath it.
TEST(DialogPrompter, AMessageFromWithinADialogIsParentedToThatDialog) {
    QMainWindow window;
    DialogPrompter prompter(&window);
    QDialog dialog(&window);
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        shown = Answered([&] { prompter.ShowError("Unable to write to /x/qxcon.ini"); });
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(shown.parent, &dialog);
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
}

// "Replace?" names the file and keeps it unless the user chooses Replace.
TEST(DialogPrompter, ReplaceKeepsTheFileUnlessReplaceIsChosen) {
    QMainWindow window;
    DialogPrompter prompter(&window);
    for (const bool choose : {false, true}) {
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            EXPECT_EQ(box->parentWidget(), &window);
            QAbstractButton* cancel = box->button(QMessageBox::Cancel);
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), cancel);  // Enter keeps the file
            for (QAbstractButton* button : box->buttons())
                if (choose ? button->text() == "Replace" : button == cancel) button->click();
        });
        EXPECT_EQ(prompter.AskReplace("/data/lamp2.xls"), choose);
        EXPECT_EQ(text, "A file named \u201clamp2.xls\u201d already exists in \u201c/data\u201d. Replace it?");
    }
}

}  // namespace
}  // namespace quavix
