// The window's real file dialogs and question dialog. Debian's Qt has no platform dialog, so
// Qt Quick shows its own: they must load with what the setup installs, open where the
// controller asks, show the texts it gives and carry the user's answer back. A dialog that
// cannot be built says so on the status line.
#include <QDir>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <functional>
#include <iterator>
#include <optional>

#include "app/desktop/qml_desktop.hpp"
#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

QString local(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Every item below `item`, depth first.
void collect_items(QQuickItem* item, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : item->childItems()) {
        out.append(child);
        collect_items(child, out);
    }
}

// The colour most pixels of `rect` have in `frame`.
QColor prevailing(const QImage& frame, const QRect& rect)
{
    std::map<QRgb, int> seen;
    const QRect within = rect.intersected(frame.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ++seen[frame.pixel(x, y)];
    if (seen.empty())
        return {};
    return QColor(
        std::max_element(seen.begin(), seen.end(), [](auto a, auto b) { return a.second < b.second; })->first);
}

// How far apart two colours are to the eye: the ratio of their relative luminances, each
// lifted by 0.05, from 1 (the same) to 21 (black and white).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Makes `home` the home folder while it lives.
struct HomeIs {
    QByteArray before = qgetenv("HOME");
    explicit HomeIs(const std::filesystem::path& home) { qputenv("HOME", home.c_str()); }
    ~HomeIs() { qputenv("HOME", before); }
};

class DesktopDialogsTest : public ::testing::Test {
protected:
    DesktopDialogsTest()
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&desktop);
        desktop.set_failure_report([this](const QString& text) { state.set_status_text(text); });
    }

    void load()
    {
        window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The items of the dialog popup shown over the window whose implementation inherits
    // `impl_class`; empty when none is shown.
    QList<QQuickItem*> shown_dialog(const char* impl_class) const
    {
        QList<QQuickItem*> items;
        for (QQuickItem* candidate : window->contentItem()->window()->findChildren<QQuickItem*>()) {
            if (qstrcmp(candidate->metaObject()->className(), "QQuickOverlay") != 0)
                continue;
            for (QQuickItem* popup_item : candidate->childItems())
                if (popup_item->isVisible() && popup_item->parent() && popup_item->parent()->inherits(impl_class))
                    collect_items(popup_item, items);
        }
        return items;
    }
    // Whether the dialog of `impl_class` is shown and done opening: its colours are its own
    // only once its opening transition has run.
    bool opened(const char* impl_class) const
    {
        for (QQuickItem* candidate : window->contentItem()->window()->findChildren<QQuickItem*>()) {
            if (qstrcmp(candidate->metaObject()->className(), "QQuickOverlay") != 0)
                continue;
            for (QQuickItem* popup_item : candidate->childItems())
                if (popup_item->isVisible() && popup_item->parent() && popup_item->parent()->inherits(impl_class))
                    return popup_item->parent()->property("opened").toBool();
        }
        return false;
    }
    // The visible item of the shown dialog whose text is `text`.
    static QQuickItem* with_text(const QList<QQuickItem*>& items, const QString& text)
    {
        for (QQuickItem* item : items)
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
        return nullptr;
    }
    static QQuickItem* named(const QList<QQuickItem*>& items, const QString& name)
    {
        for (QQuickItem* item : items)
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
    static QRectF window_rect_of(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    QObject* dialog(const char* name) const { return child_in<QObject>(window, name); }
    // The names of the files (and folders) the shown file dialog lists.
    QStringList listed_files() const
    {
        QStringList names;
        for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
            if (item->inherits("QQuickFileDialogDelegate") && item->isVisible())
                names << item->property("fileUrl").toUrl().fileName();
        return names;
    }
    // The name of the one highlighted ("" when none is).
    QString highlighted_file() const
    {
        for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
            if (item->inherits("QQuickFileDialogDelegate") && item->property("highlighted").toBool())
                return item->property("fileUrl").toUrl().fileName();
        return {};
    }
    // Lets the window lay out and every call already queued run.
    static void settle(QQuickWindow* window)
    {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        bool ran = false;
        QMetaObject::invokeMethod(
            window, [&ran] { ran = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
    }
    // The File name field of the file dialog shown; the test fails when there is none.
    QQuickItem* name_field() const
    {
        return required(named(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("fileNameTextField")),
                        element_named("fileNameTextField"), "the file dialog shown");
    }

    // Types `typed` over what the File name field of the save dialog shown holds.
    void type_name(const QString& typed)
    {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QQuickItem* field = name_field();
        click_centre(window, field);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        type_text(window, typed);
    }

    // Clicks the button captioned `caption` in the dialog shown.
    void click(const char* impl_class, const char* caption)
    {
        // The dialog lays its buttons out when the window polishes, after it opened.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QQuickItem* button = with_text(shown_dialog(impl_class), QString::fromLatin1(caption));
        ASSERT_NE(button, nullptr) << caption;
        ASSERT_TRUE(button->isEnabled()) << caption;
        click_centre(window, button);
    }
    // Clicks the button captioned `caption` in the dialog shown and waits for the answer.
    template <typename Answer>
    void answer(const char* impl_class, const char* caption, const std::optional<Answer>& answered)
    {
        ASSERT_NO_FATAL_FAILURE(click(impl_class, caption));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
    }

    TempDir dir;
    AppState state;
    QmlDesktop desktop;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(DesktopDialogsTest, SaveDialogOpensInTheFolderGivenAndSaysSave)
{
    ASSERT_NO_FATAL_FAILURE(load());
    const QString name = QStringLiteral("2026_03_03_090507_.txt");
    std::optional<std::optional<QString>> answered;
    desktop.save_file({QStringLiteral("log (*.txt)")}, name, local(dir.path()),
                      [&](std::optional<QString> path) { answered = path; });
    ASSERT_TRUE(dialog("saveDialog")->property("visible").toBool());
    const QList<QQuickItem*> shown = shown_dialog("QQuickFileDialogImpl");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(dialog("saveDialog")->property("currentFolder").toUrl(), QUrl::fromLocalFile(local(dir.path())));
    ASSERT_NE(named(shown, QStringLiteral("fileNameTextField")), nullptr);
    EXPECT_EQ(named(shown, QStringLiteral("fileNameTextField"))->property("text").toString(), name);
    EXPECT_NE(with_text(shown, QStringLiteral("Save")), nullptr);
    EXPECT_EQ(with_text(shown, QStringLiteral("Open")), nullptr);
    EXPECT_TRUE(state.status_text().isEmpty());

    answer("QQuickFileDialogImpl", "Save", answered);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, local(dir.path() / name.toStdString()));

    // Cancel answers nothing chosen.
    answered.reset();
    desktop.save_file({QStringLiteral("csv (*.csv)")}, QStringLiteral("x.csv"), {},
                      [&](std::optional<QString> path) { answered = path; });
    answer("QQuickFileDialogImpl", "Cancel", answered);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, std::nullopt);
}

// Saving onto a file that is there asks first: No goes back to the save dialog with nothing
// answered and nothing touched, Yes answers the path. A new name is not asked about.
TEST_F(DesktopDialogsTest, SavingOntoAnExistingFileAsksBeforeReplacingIt)
{
    ASSERT_NO_FATAL_FAILURE(load());
    std::ofstream(dir.file("yesterday.txt")) << "yesterday's log";
    std::optional<std::optional<QString>> answered;
    desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("yesterday.txt"), local(dir.path()),
                      [&](std::optional<QString> path) { answered = path; });
    const QString question = local(dir.file("yesterday.txt")) + " already exists. Do you want to replace it?";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ASSERT_NO_FATAL_FAILURE(click("QQuickFileDialogImpl", "Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("questionDialog")->property("visible").toBool(); }));
        const QList<QQuickItem*> shown = shown_dialog("QQuickMessageDialogImpl");
        EXPECT_NE(with_text(shown, QStringLiteral("Replace File")), nullptr);
        EXPECT_NE(with_text(shown, question), nullptr);
        EXPECT_FALSE(answered.has_value());
        if (!yes) {
            ASSERT_NO_FATAL_FAILURE(click("QQuickMessageDialogImpl", "No"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("saveDialog")->property("visible").toBool(); }));
            EXPECT_EQ(dialog("saveDialog")->property("currentFolder").toUrl(), QUrl::fromLocalFile(local(dir.path())));
            EXPECT_EQ(name_field()->property("text").toString(), QStringLiteral("yesterday.txt"));
            EXPECT_FALSE(answered.has_value());
        } else {
            answer("QQuickMessageDialogImpl", "Yes", answered);
        }
    }
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, local(dir.file("yesterday.txt")));
    std::ifstream kept(dir.file("yesterday.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "yesterday's log");

    // A name that is not taken yet is answered at once. A folder's name opens that folder, as
    // a click on a folder in the list does: a folder is never replaced.
    std::filesystem::create_directory(dir.file("dir.txt"));
    for (const char* name : {"today.txt", "dir.txt"}) {
        SCOPED_TRACE(name);
        answered.reset();
        desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(dir.path()),
                          [&](std::optional<QString> path) { answered = path; });
        ASSERT_NO_FATAL_FAILURE(type_name(QString::fromLatin1(name)));
        ASSERT_NO_FATAL_FAILURE(click("QQuickFileDialogImpl", "Save"));
        EXPECT_FALSE(dialog("questionDialog")->property("visible").toBool());
        if (std::filesystem::is_directory(dir.file(name))) {
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return dialog("saveDialog")->property("currentFolder").toUrl() ==
                       QUrl::fromLocalFile(local(dir.file(name)));
            }));
            EXPECT_FALSE(answered.has_value());
            answer("QQuickFileDialogImpl", "Cancel", answered);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
            EXPECT_EQ(answered, std::optional<std::optional<QString>>(local(dir.file(name))));
        }
    }
}

// A path typed into the File name field is taken as the user means it: an absolute one as it
// stands, a relative one from the folder the dialog shows, "~/" from the home folder. Enter
// (the keypad's too) saves as Save does. A folder that is not there is said on the status line,
// reason first, and nothing is answered, so nothing is written; a file that is there is asked
// about by its whole path.
TEST_F(DesktopDialogsTest, APathTypedIntoTheNameFieldIsTakenAsTheUserMeansIt)
{
    ASSERT_NO_FATAL_FAILURE(load());
    TempDir home;
    const HomeIs home_is(home.path());
    std::filesystem::create_directories(dir.file("shown/sub"));
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::filesystem::path shown = dir.file("shown");
    std::ofstream(dir.file("elsewhere/taken.txt")) << "kept";

    int typed_count = 0;
    // Types `typed` over the proposed name in the dialog shown and presses Enter, by turns the
    // main one and the keypad's.
    const auto type_and_enter = [&](const QString& typed) {
        ASSERT_NO_FATAL_FAILURE(type_name(typed));
        if (typed_count++ % 2 == 0)
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    };
    const struct {
        QString typed;
        QString answered; // empty: nothing answered
        QString status;
    } cases[] = {
        {local(dir.file("elsewhere/board.txt")), local(dir.file("elsewhere/board.txt")), {}},
        {QStringLiteral("sub/name.txt"), local(shown / "sub/name.txt"), {}},
        {QStringLiteral("../name.txt"), local(dir.file("name.txt")), {}},
        {QStringLiteral("./sub/../plain.txt"), local(shown / "plain.txt"), {}},
        {QStringLiteral("~/in_home.txt"), local(home.file("in_home.txt")), {}},
        {local(dir.file("missing/board.txt")), {}, "Folder does not exist: " + local(dir.file("missing"))},
        {QStringLiteral("nowhere/board.txt"), {}, "Folder does not exist: " + local(shown / "nowhere")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        state.set_status_text({});
        std::optional<std::optional<QString>> answered;
        desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(shown),
                          [&](std::optional<QString> path) { answered = path; });
        ASSERT_NO_FATAL_FAILURE(type_and_enter(c.typed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, c.answered.isEmpty() ? std::nullopt : std::optional<QString>(c.answered));
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
        EXPECT_FALSE(std::filesystem::exists(shown / "nowhere"));
    }

    // The question names the file by its whole path, and Yes answers that path.
    std::optional<std::optional<QString>> answered;
    desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(shown),
                      [&](std::optional<QString> path) { answered = path; });
    ASSERT_NO_FATAL_FAILURE(type_and_enter(local(dir.file("elsewhere/taken.txt"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("questionDialog")->property("visible").toBool(); }));
    EXPECT_NE(with_text(shown_dialog("QQuickMessageDialogImpl"),
                        local(dir.file("elsewhere/taken.txt")) + " already exists. Do you want to replace it?"),
              nullptr);
    EXPECT_FALSE(answered.has_value());
    // No goes back to the dialog in the file's folder, with its name alone in the field: also
    // when the path was typed again in that folder.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(click("QQuickMessageDialogImpl", "No"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("saveDialog")->property("visible").toBool(); }));
        EXPECT_EQ(dialog("saveDialog")->property("currentFolder").toUrl(),
                  QUrl::fromLocalFile(local(dir.file("elsewhere"))));
        EXPECT_EQ(name_field()->property("text").toString().toStdString(), "taken.txt");
        if (round == 0) {
            ASSERT_NO_FATAL_FAILURE(type_and_enter(local(dir.file("elsewhere/taken.txt"))));
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("questionDialog")->property("visible").toBool(); }));
        }
    }
    ASSERT_NO_FATAL_FAILURE(click("QQuickFileDialogImpl", "Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("questionDialog")->property("visible").toBool(); }));
    answer("QQuickMessageDialogImpl", "Yes", answered);
    EXPECT_EQ(answered, std::optional<std::optional<QString>>(local(dir.file("elsewhere/taken.txt"))));
}

// The name typed is the file's name exactly as typed: none of its characters is read as URL
// escaping, whether Enter or Save takes it, and the field still shows it once the focus left.
TEST_F(DesktopDialogsTest, ATypedNameIsTheFilesNameAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(load());
    const QString names[] = {
        QStringLiteral("r50%.txt"),          QStringLiteral("rx%41y.txt"),
        QStringLiteral("a#b.txt"),           QStringLiteral("why?.txt"),
        QStringLiteral("two words.txt"),     QStringLiteral("Gr\u00FC\u00DFe \u00E9t\u00E9 \u0436.txt"),
        local(dir.file("abs 100% #1?.txt")),
    };
    for (const QString& typed : names) {
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(typed.toStdString() + (enter ? ", Enter" : ", Save"));
            std::optional<std::optional<QString>> answered;
            desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(dir.path()),
                              [&](std::optional<QString> path) { answered = path; });
            ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
            // What was typed last time is gone: the field shows the name proposed now.
            EXPECT_EQ(name_field()->property("text").toString(), QStringLiteral("proposed.txt"));
            ASSERT_NO_FATAL_FAILURE(type_name(typed));
            if (enter) {
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                QTest::keyClick(window, Qt::Key_Tab);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !name_field()->hasActiveFocus(); }));
                EXPECT_EQ(name_field()->property("text").toString().toStdString(), typed.toStdString());
                ASSERT_NO_FATAL_FAILURE(click("QQuickFileDialogImpl", "Save"));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
            const QString file = QDir::isAbsolutePath(typed) ? typed : local(dir.path()) + u'/' + typed;
            EXPECT_EQ(answered->value_or(QString()).toStdString(), file.toStdString());
        }
    }
}

// What is typed as soon as a save dialog opens replaces the proposed name, each time it opens.
TEST_F(DesktopDialogsTest, TypingAsASaveDialogOpensNamesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(load());
    for (const QString& typed : {QStringLiteral("first.txt"), QStringLiteral("second.txt")}) {
        SCOPED_TRACE(typed.toStdString());
        std::optional<std::optional<QString>> answered;
        desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(dir.path()),
                          [&](std::optional<QString> path) { answered = path; });
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        type_text(window, typed);
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
        EXPECT_EQ(answered->value_or(QString()).toStdString(), (local(dir.path()) + u'/' + typed).toStdString());
    }
}

TEST_F(DesktopDialogsTest, OpenDialogOpensOnTheProposedFile)
{
    ASSERT_NO_FATAL_FAILURE(load());
    std::ofstream(dir.file("example_script.txt")) << "ATI\n";
    std::optional<std::optional<QString>> answered;
    desktop.open_file({QStringLiteral("text files (*.txt)"), QStringLiteral("All files (*)")},
                      QStringLiteral("example_script.txt"), local(dir.path()),
                      [&](std::optional<QString> path) { answered = path; });
    ASSERT_TRUE(dialog("openDialog")->property("visible").toBool());
    EXPECT_EQ(dialog("openDialog")->property("currentFolder").toUrl(), QUrl::fromLocalFile(local(dir.path())));
    EXPECT_NE(with_text(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("Open")), nullptr);

    answer("QQuickFileDialogImpl", "Open", answered);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, local(dir.file("example_script.txt")));
}

// The highlighted row is the file that Open answers, whatever the folder's listing does while
// the dialog is open. A file that comes before the selected one leaves the row where it was,
// on that new file; one that comes after it while the window is minimised (it lays out nothing
// until it is shown again) moves the row to the top once it is; a file renamed to come after
// it rewrites the rows in place, same number of them. The row goes back to the selected file
// each time. A row the user clicks is the one chosen, and stays highlighted.
TEST_F(DesktopDialogsTest, TheHighlightedRowStaysOnTheSelectedFileWhenTheFolderChanges)
{
    std::ofstream(dir.file("script.txt")) << "ATI\n";
    ASSERT_NO_FATAL_FAILURE(load());
    std::optional<std::optional<QString>> answered;
    desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), local(dir.path()),
                      [&](std::optional<QString> path) { answered = path; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("script.txt"); }))
        << highlighted_file().toStdString();
    QQuickItem* list = named(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("fileDialogListView"));
    ASSERT_NE(list, nullptr);

    const auto write = [&](const char* name) { std::ofstream(dir.file(name)) << "ATI\n"; };
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList listed;
    } changes[] = {
        {"a file comes before the selected one, as a log being written there would",
         [&] { write("a.txt"); },
         {QStringLiteral("a.txt"), QStringLiteral("script.txt")}},
        {"one comes after it while the window is minimised",
         [&] {
             // Hidden, as a minimised window is: it lays out and draws nothing.
             window->hide();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isExposed(); }));
             write("z.txt");
             ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 3; }));
             // Whatever the dialog does about the new listing before the window is back.
             bool ran = false;
             QTimer::singleShot(0, window, [&ran] { ran = true; });
             ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }));
             window->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
         },
         {QStringLiteral("a.txt"), QStringLiteral("script.txt"), QStringLiteral("z.txt")}},
        {"the first is renamed to come after the selected one",
         [&] { std::filesystem::rename(dir.file("a.txt"), dir.file("y.txt")); },
         {QStringLiteral("script.txt"), QStringLiteral("y.txt"), QStringLiteral("z.txt")}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.change());
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed_files() == c.listed; }))
            << listed_files().join(u' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("script.txt"); }))
            << highlighted_file().toStdString();
    }

    QQuickItem* other = with_text(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("z.txt"));
    ASSERT_NE(other, nullptr);
    click_centre(window, other);
    ASSERT_NO_FATAL_FAILURE(settle(window));
    EXPECT_EQ(highlighted_file().toStdString(), "z.txt");

    answer("QQuickFileDialogImpl", "Open", answered);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, local(dir.file("z.txt")));
}

// Each time the dialog opens, the highlighted row is the file proposed, which Open answers:
// also when the user clicked another row the last time and cancelled, and a file that the
// filter hides comes before the proposed one (Qt's dialog counts it when it places the row).
TEST_F(DesktopDialogsTest, TheHighlightedRowIsTheProposedFileEachTimeTheDialogOpens)
{
    for (const char* name : {"a.log", "b.txt", "script.txt"})
        std::ofstream(dir.file(name)) << "ATI\n";
    ASSERT_NO_FATAL_FAILURE(load());
    const QStringList filters{QStringLiteral("text files (*.txt)"), QStringLiteral("All files (*)")};
    std::optional<std::optional<QString>> answered;
    const auto choose = [&](std::optional<QString> path) { answered = path; };
    desktop.open_file(filters, QStringLiteral("script.txt"), local(dir.path()), choose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("script.txt"); }))
        << highlighted_file().toStdString();
    QQuickItem* other = with_text(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("b.txt"));
    ASSERT_NE(other, nullptr);
    click_centre(window, other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("b.txt"); }));
    answer("QQuickFileDialogImpl", "Cancel", answered);

    answered.reset();
    desktop.open_file(filters, QStringLiteral("script.txt"), local(dir.path()), choose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("script.txt"); }))
        << highlighted_file().toStdString();
    answer("QQuickFileDialogImpl", "Open", answered);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, local(dir.file("script.txt")));
}

// Up from a folder, the dialog selects the folder the user came from, and that is the row
// highlighted: the one Open takes, back into it. Twice: Qt's folder model takes the first
// listing after the dialog was built either as a reset or as rows inserted, as it comes, and
// the listings after that as a reset.
TEST_F(DesktopDialogsTest, GoingUpAFolderHighlightsTheRowItSelects)
{
    std::filesystem::create_directories(dir.file("sub"));
    for (const char* name : {"a.txt", "b.txt", "z.txt", "sub/script.txt", "sub/w.txt", "sub/x.txt", "sub/y.txt"})
        std::ofstream(dir.file(name)) << "ATI\n";
    ASSERT_NO_FATAL_FAILURE(load());
    std::optional<std::optional<QString>> answered;
    desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), local(dir.file("sub")),
                      [&](std::optional<QString> path) { answered = path; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted_file() == QStringLiteral("script.txt"); }))
        << highlighted_file().toStdString();
    QQuickItem* up = nullptr;
    for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
        if (item->inherits("QQuickFolderBreadcrumbBar"))
            up = item->property("upButton").value<QQuickItem*>();
    ASSERT_NE(up, nullptr);
    const auto selected = [&] { return dialog("openDialog")->property("selectedFile").toUrl().fileName(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            ASSERT_NO_FATAL_FAILURE(click("QQuickFileDialogImpl", "Open"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return listed_files().contains(QStringLiteral("w.txt")); }))
                << listed_files().join(u' ').toStdString();
        }
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        click_centre(window, up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed_files().contains(QStringLiteral("a.txt")); }))
            << listed_files().join(u' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !selected().isEmpty() && highlighted_file() == selected(); }))
            << highlighted_file().toStdString() << " highlighted, " << selected().toStdString() << " selected";
        EXPECT_EQ(selected().toStdString(), "sub");
    }

    answer("QQuickFileDialogImpl", "Cancel", answered);
}

// The path field of an open dialog (Ctrl+L) takes a path as the user means it: "~/" from the
// home folder, a relative one from the folder shown, an absolute one as it stands. A file that
// is not there is said on the status line, and the dialog stays for another try.
TEST_F(DesktopDialogsTest, APathTypedIntoTheOpenDialogsPathFieldIsTakenAsTheUserMeansIt)
{
    ASSERT_NO_FATAL_FAILURE(load());
    TempDir home;
    const HomeIs home_is(home.path());
    std::filesystem::create_directories(dir.file("shown/sub"));
    const std::filesystem::path shown = dir.file("shown");
    for (const std::filesystem::path& file :
         {shown / "script.txt", shown / "sub/deep.txt", dir.file("up.txt"), home.file("mine.txt")})
        std::ofstream(file) << "ATI\n";
    const struct {
        QString typed;
        QString answered; // empty: nothing answered
        QString status;
    } cases[] = {
        {QStringLiteral("~/mine.txt"), local(home.file("mine.txt")), {}},
        {QStringLiteral("sub/deep.txt"), local(shown / "sub/deep.txt"), {}},
        {QStringLiteral("../up.txt"), local(dir.file("up.txt")), {}},
        {local(dir.file("up.txt")), local(dir.file("up.txt")), {}},
        {QStringLiteral("gone.txt"), {}, "File does not exist: " + local(shown / "gone.txt")},
        {QStringLiteral("~/gone.txt"), {}, "File does not exist: " + local(home.file("gone.txt"))},
        {local(dir.file("gone.txt")), {}, "File does not exist: " + local(dir.file("gone.txt"))},
    };
    // Opens the path field of the dialog shown, types `typed` there and presses Enter.
    const auto type_path = [&](const QString& typed) {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
        QQuickItem* path_field = nullptr;
        for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
            if (item->inherits("QQuickFolderBreadcrumbBar"))
                path_field = item->property("textField").value<QQuickItem*>();
        ASSERT_NE(path_field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return path_field->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        type_text(window, typed);
        QTest::keyClick(window, Qt::Key_Return);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        state.set_status_text({});
        std::optional<std::optional<QString>> answered;
        desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), local(shown),
                          [&](std::optional<QString> path) { answered = path; });
        ASSERT_NO_FATAL_FAILURE(type_path(c.typed));
        if (c.answered.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !state.status_text().isEmpty(); }));
            EXPECT_EQ(state.status_text(), c.status);
            EXPECT_FALSE(answered.has_value());
            EXPECT_TRUE(dialog("openDialog")->property("visible").toBool());
            answer("QQuickFileDialogImpl", "Cancel", answered);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }));
            EXPECT_EQ(*answered, c.answered);
            EXPECT_EQ(state.status_text(), QString());
        }
    }

    // A save dialog's path field takes a file that is not there yet as the new file.
    state.set_status_text({});
    std::optional<std::optional<QString>> saved;
    desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("proposed.txt"), local(shown),
                      [&](std::optional<QString> path) { saved = path; });
    ASSERT_NO_FATAL_FAILURE(type_path(QStringLiteral("~/new.txt")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }));
    EXPECT_EQ(*saved, local(home.file("new.txt")));
    EXPECT_EQ(state.status_text(), QString());
}

TEST_F(DesktopDialogsTest, QuestionDialogShowsTheQuestionAndAnswersYesOrNo)
{
    ASSERT_NO_FATAL_FAILURE(load());
    for (const bool yes : {true, false}) {
        std::optional<bool> answered;
        desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Script file doesn't exist! Create a file?"),
                           [&](bool answer) { answered = answer; });
        ASSERT_TRUE(dialog("questionDialog")->property("visible").toBool());
        const QList<QQuickItem*> shown = shown_dialog("QQuickMessageDialogImpl");
        EXPECT_NE(with_text(shown, QStringLiteral("Error")), nullptr);
        EXPECT_NE(with_text(shown, QStringLiteral("Script file doesn't exist! Create a file?")), nullptr);
        answer("QQuickMessageDialogImpl", yes ? "Yes" : "No", answered);
        EXPECT_EQ(answered, yes);
    }
}

// Qt's own dialogs are dark at night, like the window around them, and light by day; they
// follow every change of the theme. Their plate (the dialog's background beside its list or
// text) and their texts are checked in a grabbed frame.
TEST_F(DesktopDialogsTest, DialogsFollowTheWindowsTheme)
{
    state.set_day_theme(false);
    ASSERT_NO_FATAL_FAILURE(load());
    // The shown dialog's plate and the colour of its text `caption`, once it has laid out.
    const auto look = [&](const char* impl_class, const QString& caption) {
        EXPECT_TRUE(QQuickTest::qWaitForPolish(window));
        const QList<QQuickItem*> shown = shown_dialog(impl_class);
        QQuickItem* background = shown.isEmpty() ? nullptr : shown.first()->parentItem();
        for (QQuickItem* item : shown)
            if (item->parentItem() != nullptr && item->parentItem()->parent() != nullptr &&
                item->parentItem()->parent()->inherits(impl_class) &&
                item == item->parentItem()->parent()->property("background").value<QQuickItem*>())
                background = item;
        QQuickItem* text = with_text(shown, caption);
        EXPECT_NE(background, nullptr);
        EXPECT_NE(text, nullptr) << caption.toStdString();
        if (background == nullptr || text == nullptr)
            return std::pair<QColor, QColor>();
        const QImage frame = window->grabWindow();
        const QPoint at = background->mapToScene({4, background->height() / 2}).toPoint();
        return std::pair(frame.pixelColor(at), text->property("color").value<QColor>());
    };
    const auto expect_scheme = [](const std::pair<QColor, QColor>& seen, bool day) {
        const auto [plate, text] = seen;
        if (day)
            EXPECT_GT(plate.lightness(), 180) << plate.name().toStdString();
        else
            EXPECT_LT(plate.lightness(), 80) << plate.name().toStdString();
        // Readable on it.
        EXPECT_GT(std::abs(text.lightness() - plate.lightness()), 120) << text.name().toStdString();
    };
    for (const bool day : {false, true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        state.set_day_theme(day);
        QCoreApplication::processEvents();

        std::optional<std::optional<QString>> saved;
        desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("x.txt"), local(dir.path()),
                          [&](std::optional<QString> path) { saved = path; });
        expect_scheme(look("QQuickFileDialogImpl", QStringLiteral("File name")), day);
        // The folder's name in the bar of folders above the list is readable on that bar.
        const QList<QQuickItem*> shown = shown_dialog("QQuickFileDialogImpl");
        QQuickItem* folder_bar = nullptr;
        for (QQuickItem* candidate : shown)
            if (candidate->inherits("QQuickFolderBreadcrumbBar"))
                folder_bar = candidate;
        ASSERT_NE(folder_bar, nullptr);
        QQuickItem* crumb = with_text(shown, QString::fromStdString(dir.path().filename().string()));
        ASSERT_NE(crumb, nullptr);
        const QColor bar_colour =
            folder_bar->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        const QColor crumb_colour =
            crumb->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
        EXPECT_GT(std::abs(bar_colour.lightness() - crumb_colour.lightness()), 120)
            << crumb_colour.name().toStdString() << " on " << bar_colour.name().toStdString();
        answer("QQuickFileDialogImpl", "Cancel", saved);

        std::optional<bool> answered;
        desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Create?"), [&](bool yes) { answered = yes; });
        expect_scheme(look("QQuickMessageDialogImpl", QStringLiteral("Create?")), day);
        answer("QQuickMessageDialogImpl", "No", answered);
    }
}

// Every element of Qt's dialogs follows the theme through switches back and forth, each
// dialog opened in between: the name field, the filter box and its list, the rows of the folder
// list (the selected one too), the bar of folders and the buttons. Each text is checked in a
// grabbed frame on the plate around it: dark on a lighter plate by day, light on a darker one
// at night, and far enough from it to read.
TEST_F(DesktopDialogsTest, EveryElementOfTheDialogsFollowsEachThemeSwitch)
{
    std::filesystem::create_directories(dir.file("folder"));
    std::ofstream(dir.file("script.txt")) << "ATI\n";
    ASSERT_NO_FATAL_FAILURE(load());
    // The texts of the dialog shown (its popups included), each with the colour most of its
    // surroundings have in the frame.
    const auto expect_each_text_readable = [&](const std::string& where, bool day) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QTest::qWait(50); // the folder list is read in the background
        const QImage frame = window->grabWindow();
        int texts = 0;
        for (QQuickItem* overlay : window->findChildren<QQuickItem*>()) {
            if (qstrcmp(overlay->metaObject()->className(), "QQuickOverlay") != 0)
                continue;
            for (QQuickItem* item : visual_descendants(overlay)) {
                bool shown = true;
                for (const QQuickItem* up = item; up != nullptr; up = up->parentItem())
                    shown = shown && up->isVisible() && !qFuzzyIsNull(up->opacity());
                const QString text = item->property("text").toString();
                if (!shown || text.isEmpty() || !(item->inherits("QQuickText") || item->inherits("QQuickTextInput")))
                    continue;
                ++texts;
                const QColor plate = prevailing(frame, window_rect_of(item).toAlignedRect().adjusted(-2, -2, 2, 2));
                const QColor ink = item->property("color").value<QColor>();
                SCOPED_TRACE("\"" + text.toStdString() + "\" " + ink.name().toStdString() + " on " +
                             plate.name().toStdString());
                // The selected row is darker than the list by day, but its ink is darker still.
                const int lighter_ink = ink.lightness() - plate.lightness();
                EXPECT_GT(day ? -lighter_ink : lighter_ink, 100);
            }
        }
        EXPECT_GT(texts, 0);
    };
    const QString folder = local(dir.path());
    int round = 0;
    for (const bool day : {true, false, true, false, false, true, false}) {
        const std::string look = std::to_string(round++) + (day ? " day" : " night");
        state.set_day_theme(day);
        QCoreApplication::processEvents();

        std::optional<std::optional<QString>> chosen;
        desktop.save_file({QStringLiteral("log (*.txt)"), QStringLiteral("All files (*)")}, QStringLiteral("x.txt"),
                          folder, [&](std::optional<QString> path) { chosen = path; });
        QQuickItem* name_field = named(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("fileNameTextField"));
        ASSERT_NE(name_field, nullptr);
        click_centre(window, name_field);
        expect_each_text_readable(look + ", save dialog", day);
        // The filter box's list.
        QQuickItem* filters = nullptr;
        for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
            if (item->inherits("QQuickComboBox"))
                filters = item;
        ASSERT_NE(filters, nullptr);
        auto* filter_list = filters->property("popup").value<QObject*>();
        QMetaObject::invokeMethod(filter_list, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return filter_list->property("opened").toBool(); }));
        expect_each_text_readable(look + ", filter list", day);
        QMetaObject::invokeMethod(filter_list, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !filter_list->property("visible").toBool(); }));
        answer("QQuickFileDialogImpl", "Cancel", chosen);

        chosen.reset();
        desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), folder,
                          [&](std::optional<QString> path) { chosen = path; });
        expect_each_text_readable(look + ", open dialog", day);
        answer("QQuickFileDialogImpl", "Cancel", chosen);

        std::optional<bool> answered;
        desktop.ask_yes_no(QStringLiteral("Replace File"), QStringLiteral("x.txt already exists."),
                           [&](bool yes) { answered = yes; });
        expect_each_text_readable(look + ", question", day);
        answer("QQuickMessageDialogImpl", "No", answered);
    }
}

// The selected row of a file dialog's list stands out from the list, by day at least 3:1 as
// the window's own selection does, and its text reads on it; the question's buttons have a face
// of their own apart from the plate they stand on, so that they look like buttons. Both are
// checked in grabbed frames, by day and at night.
TEST_F(DesktopDialogsTest, SelectedRowAndQuestionButtonsStandOutInEachTheme)
{
    std::ofstream(dir.file("script.txt")) << "ATI\n";
    std::ofstream(dir.file("other.txt")) << "ATI\n";
    ASSERT_NO_FATAL_FAILURE(load());
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        state.set_day_theme(day);
        QCoreApplication::processEvents();

        std::optional<std::optional<QString>> chosen;
        desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), local(dir.path()),
                          [&](std::optional<QString> path) { chosen = path; });
        // The folder is listed in the background: until it is, another row may be the highlighted one.
        QQuickItem* row = nullptr;
        QQuickItem* name = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            row = nullptr;
            for (QQuickItem* item : shown_dialog("QQuickFileDialogImpl"))
                if (item->inherits("QQuickFileDialogDelegate") && item->property("highlighted").toBool())
                    row = item;
            name = row == nullptr ? nullptr : with_text(visual_descendants(row), QStringLiteral("script.txt"));
            return name != nullptr;
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened("QQuickFileDialogImpl"); }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QQuickItem* list = named(shown_dialog("QQuickFileDialogImpl"), QStringLiteral("fileDialogListView"));
        ASSERT_NE(list, nullptr);
        const QImage frame = window->grabWindow();
        const QColor plate = prevailing(frame, window_rect_of(list).toAlignedRect());
        const QColor selection = prevailing(frame, window_rect_of(row).toAlignedRect());
        const QColor ink = name->property("color").value<QColor>();
        SCOPED_TRACE(ink.name().toStdString() + " on " + selection.name().toStdString() + " on " +
                     plate.name().toStdString());
        EXPECT_GE(contrast(selection, plate), day ? 3.0 : 2.0);
        EXPECT_GE(contrast(ink, selection), 4.5);
        answer("QQuickFileDialogImpl", "Cancel", chosen);

        std::optional<bool> answered;
        desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Create?"), [&](bool yes) { answered = yes; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened("QQuickMessageDialogImpl"); }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        const QImage question = window->grabWindow();
        for (const char* caption : {"Yes", "No"}) {
            SCOPED_TRACE(caption);
            QQuickItem* button = with_text(shown_dialog("QQuickMessageDialogImpl"), QString::fromLatin1(caption));
            ASSERT_NE(button, nullptr);
            const QRect face = window_rect_of(button).toAlignedRect();
            const QColor face_colour = prevailing(question, face);
            // The plate just beside the button.
            const QColor plate_colour = question.pixelColor(face.left() - 4, face.center().y());
            EXPECT_GE(contrast(face_colour, plate_colour), 1.2)
                << face_colour.name().toStdString() << " on " << plate_colour.name().toStdString();
        }
        answer("QQuickMessageDialogImpl", "No", answered);
    }
}

// Stands a broken file in for Qt's own dialog implementations, as on a machine where what
// they import is not installed.
class BrokenDialogs : public QQmlAbstractUrlInterceptor {
public:
    explicit BrokenDialogs(QUrl broken) : broken_(std::move(broken)) {}
    QUrl intercept(const QUrl& url, DataType) override
    {
        const QString path = url.path();
        if (path.contains(QLatin1String("/Dialogs/quickimpl/qml/")) &&
            (path.endsWith(QLatin1String("FileDialog.qml")) || path.endsWith(QLatin1String("MessageDialog.qml"))))
            return broken_;
        return url;
    }

private:
    QUrl broken_;
};

TEST_F(DesktopDialogsTest, ADialogThatCannotBeBuiltSaysSoAndAnswersNothing)
{
    std::ofstream(dir.file("Broken.qml")) << "import Qt.labs.not_installed\nimport QtQuick\nItem {}\n";
    BrokenDialogs broken(QUrl::fromLocalFile(local(dir.file("Broken.qml"))));
    engine.addUrlInterceptor(&broken);
    ASSERT_NO_FATAL_FAILURE(load());

    const QString failed = QStringLiteral("Can't show the file dialog; the program's output says why");
    std::optional<std::optional<QString>> chosen;
    const auto choose = [&](std::optional<QString> path) { chosen = path; };
    std::ofstream(dir.file("script.txt")) << "ATI\n";
    // Each dialog twice: the first opening tries to build it, the second finds it failed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // First an open dialog with no file to preselect, then one with a file, then a save.
        const std::function<void()> requests[] = {
            [&] { desktop.open_file({QStringLiteral("All files (*)")}, {}, {}, choose); },
            [&] {
                desktop.open_file({QStringLiteral("All files (*)")}, QStringLiteral("script.txt"), local(dir.path()),
                                  choose);
            },
            [&] {
                desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("log.txt"), local(dir.path()),
                                  choose);
            },
        };
        for (const auto& request : requests) {
            state.set_status_text({});
            chosen.reset();
            request();
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(*chosen, std::nullopt);
            EXPECT_EQ(state.status_text(), failed);
        }

        std::optional<bool> answered;
        state.set_status_text({});
        desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Create?"), [&](bool yes) { answered = yes; });
        EXPECT_EQ(answered, false);
        EXPECT_EQ(state.status_text(), "Can't show the question dialog; the program's output says why");
    }
    engine.removeUrlInterceptor(&broken);
}

} // namespace
} // namespace kelvo
