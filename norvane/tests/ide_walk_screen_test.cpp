// The IDE as a new user meets it, on a virtual X display of 1280 x 800: `norvane -ide` shows the
// designer shell (no load error) with its tool bar drawn; a project made with the tool bar's New
// Project lands in the user's documents folder; a form added from the project tree gets a Button
// from the class view (whose rows describe each class), its title set in the property view
// (whose rows describe each property), and is saved with Ctrl+S; the IDE
// closed (exit status 0) and started again on the project shows the button where it was, with its
// title, pixel for pixel. In the form's start-up code a breakpoint set with F9 stops the program
// that F5 starts: the editor marks the line, the debug pane shows the variables and the paused
// program uses no processor time; F10 moves the mark to the next line, shaded louder than the
// caret's; F5 runs the program to its end and its output reaches the IDE's output pane, in plain
// colours. The arrow goes however the session ends (the program's end, Stop, the program killed);
// Stop, from the tool bar or the debug pane, ends a paused program with nothing after its line run;
// a breakpoint set while the program runs stops it; a closed tab takes its file's breakpoints
// with it. The window comes back whole on the screen, its panes below on Output and Debug. A
// property the form lacks shows in the error view and the status line; the search view finds the
// button's title in the project; a syntax error's row names its file and opens it at its line; the
// form renamed in its script is renamed in the project, and a new form then gets a name and file of
// its own, its save dialog refusing the renamed form's file; a failed build's status and rows go
// once it is mended; none of it logs a warning. The walk
// itself is ide/ide_walk.py; this test reads what it found and compares the screens it kept. A
// second walk, ide/ide_commands.py, tries a form's grid as the project keeps it, the commands that
// the shell answers (F8, F1 on a word, a member, a handler, a namespaced name, a property row
// and a class row, the editing dialog of the script's Tools menu, a failed save, and F5 and
// Ctrl+F5 after it, which start nothing and say which file could not be saved), a resource
// file's object view and a second start that hands its project to the running IDE, after which
// F5 runs the project of the active document. A third, ide/ide_window.py, on a screen
// smaller than the IDE's size: the window fits it, keeps the place and size it was left with, and
// the shell says what it cannot do (run or save with no project, a project name with "/", a
// project file that is missing, a new file run before it has one) and lets that go once it no
// longer holds; New Project on the name of a project that is there offers to open it and never
// empties it; the start tab closes like any other, and the IDE stays with no tab left. A fourth,
// ide/ide_edits.py, edits a form as a person does: what the script cannot take is refused (a
// name that is no name or another object's at once, another form's name at the save), the
// property view's and the surface's undo and redo keys take edits back and bring them again, no
// edit is lost and none of it warns; the form's tab keeps the name the project kept, a name typed in the script renames
// nothing until it is saved, and the error view lists a failed build's rows once and keeps the
// warning of a build that does not fail.
// A fifth, ide/ide_runs.py, runs programs beside a JEX file whose top level never ends: while
// its design-time run holds the IDE the status line names it, and the stopped run is not
// repeated by a save or by F5, which starts the program at once also when the file is changed
// (its run waits for the program's end, then lists its row once, with its file) or never saved;
// Stop ends it at once; the Eval pane answers below each question; a busy program's print shows
// in the Output pane while it runs on, and stays after Stop; with the program's start held before
// it listens, Stop and closing the IDE while the IDE connects to it end it at once, a second F5
// meanwhile starts nothing, and a program that ends meanwhile, or finds its debug port taken, is
// said. A sixth, ide/ide_projects.py, keeps
// the views beside a form: its Properties after another tab and after a project handed over, its
// own warning after a save; a project handed over or made with New Project (its name's blanks at
// the ends dropped) shows at the project tree's top as its current project. A seventh,
// ide/ide_flood.py, runs a form that prints 200,000 lines while the IDE cannot take them: the
// IDE answers a click at once as it works through them, keeps the session, and its Output pane
// ends with the count of the lines left out and the lines after it; the Eval pane answers; the
// session's connection cut, the IDE says so and stops the program. An eighth,
// ide/ide_designer_script.py, keeps a breakpoint on its statement while the designer writes the
// script anew (a paste, a drag, undo and redo), so that F5 stops there and not at its old line;
// the program's line of 4 MB shows cut in the Output pane; the form renamed in its script keeps
// its selection, the Properties view naming it anew; a new form's warning stays listed through
// its first save. A ninth, ide/ide_busy.py, runs a form that loops for ever: the debug pane's
// Pause breaks into the loop and shows its frame and variable, Resume and Pause again do so once
// more, failed Eval questions are answered in red and F10 then steps on, and the debug pane's
// Stop ends the program, paused or busy. A tenth, ide/ide_views.py, uses the views as a
// designer does: Replace All on 100,000 hits and its undo, the Objects view's selection and
// double click, the Classes tab after a save, F1 on a large class, the search view's replace row
// and the pane layout kept across a restart. An eleventh, ide/ide_saves.py, saves files that
// other tools wrote (no byte-order mark, line feeds or CRLF) with Ctrl+S, by Ctrl+F5 and after the
// designer wrote a form's script anew: each keeps its own form. A twelfth, ide/ide_async_get.py,
// runs a form whose start-up code starts an HttpAsyncSession's GET through the project web server:
// it goes on while the server holds its answer, which then comes as SessionEnd. A thirteenth,
// ide/ide_picks.py, picks a form's values from the property view's lists, docked and floating. A
// fourteenth, ide/ide_endings.py, ends the IDE while its program runs, each way an IDE can end. A
// fifteenth, ide/ide_stop_keys.py, types F10 and F5 at a breakpoint of a timer's handler with no
// click first, without and with a window manager. A sixteenth, ide/ide_member_help.py, types F1 on
// members of controls, variables and classes; a seventeenth, ide/ide_broken_run.py, F5 on a script
// that does not compile.

#include "docs_picture.h"
#include "screen_run.h"
#include "support/address_sanitizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdlib>

namespace {

// How many times slower than a debug build the IDE runs here: a sanitizer's build runs several
// times slower, so the walks wait that many times longer at most.
constexpr int kSlowness = jex::test::kAddressSanitizer ? 5 : 1;

class IdeWalk : public ScreenTest {
protected:
    // Runs the walk SCRIPT of ide/ against the launcher on a screen of that size, with the
    // window manager given running there (none when empty), for at most that many milliseconds
    // of a debug build.
    ScreenRun walk(const char* script, const char* screen, int milliseconds, const QString& windowManager = QString()) {
        return ScreenRun::start(world, out, QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral(IDE_TEST_FOLDER "/") + QLatin1String(script),
                                 QStringLiteral(NORVANE_EXECUTABLE), out.path(), QString::number(kSlowness)},
                                QLatin1String(screen), milliseconds * kSlowness, windowManager);
    }
    QImage kept(const char* name) const { return QImage(out.filePath(QString::fromLatin1(name) + ".png")); }
    // The part of a kept screen at the place given in window coordinates, for the window whose
    // corner the walk printed under the key.
    static QImage area(const QImage& screen, const ScreenRun& run, const char* originKey, const QRect& place) {
        const QStringList corner = run.seen.value(QString::fromLatin1(originKey)).split(QLatin1Char(' '));
        if (corner.size() != 2)
            return QImage();
        return screen.copy(place.translated(corner[0].toInt(), corner[1].toInt()));
    }
    // Pixels darker than mid grey: text and drawn lines.
    static int ink(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    }
};

TEST_F(IdeWalk, AProjectsFormWithAButtonIsDesignedSavedAndReopened) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty());
    const ScreenRun run = walk("ide_walk.py", "1280x800x24", 330000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    // A number the walk found; 0 when it found none.
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toDouble(); };
    const auto measured = [&seen](const char* key) { return !seen(key).empty() && seen(key) != "None"; };
    ASSERT_NE(seen("window"), "none") << run.context;
    EXPECT_EQ(seen("notFound"), "no") << "the shell script loads\n" << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("ResourceLoading_"))) << run.context;

    // The shell's screen: the tool bar's icons drawn on the top row, and the docks' title rows.
    const QImage shell = kept("shell");
    ASSERT_EQ(shell.size(), QSize(1280, 800)) << run.context;
    EXPECT_GT(number("toolbarInk"), 200) << "the tool bar's icons are drawn";

    ASSERT_EQ(seen("newProjectDialog"), "shown") << run.context;
    EXPECT_GT(number("classDescriptionInk"), 200) << "the class view describes its classes\n" << run.context;
    ASSERT_EQ(seen("project"), "made") << run.context;
    EXPECT_GT(number("propertyTipInk"), 20) << "a property's row describes it\n" << run.context;
    ASSERT_EQ(seen("saveDialog"), "shown") << run.context;
    ASSERT_EQ(seen("saved"), "yes") << "the form's file holds the button and its title\n" << run.context;
    EXPECT_EQ(seen("firstExit"), "0") << run.context;
    ASSERT_NE(seen("reopenWindow"), "none") << run.context;
    // Restored where it was left, wholly on the 1280 x 800 screen; its panes below on their first tabs.
    EXPECT_EQ(seen("reopenBox"), "0 0 1279 799") << run.context;
    EXPECT_EQ(seen("outputTabInFront"), "yes") << run.context;
    EXPECT_EQ(seen("debugTabInFront"), "yes") << run.context;
    EXPECT_EQ(seen("secondExit"), "0") << run.context;
    // The actors end with nothing of theirs still held.
    EXPECT_FALSE(run.printed.contains(QStringLiteral("force destroying"))) << run.context;

    // Where the button was drawn, the reopened form shows the same pixels: the button and its title.
    const QRect button(380, 160, 140, 80);
    const QImage designed = area(kept("designed"), run, "designedOrigin", button);
    const QImage reopened = area(kept("reopenedForm"), run, "reopenedOrigin", button);
    ASSERT_FALSE(designed.isNull()) << run.context;
    EXPECT_GT(ink(designed), 40) << "the button's frame and title are drawn";
    EXPECT_EQ(designed.convertToFormat(QImage::Format_RGB32), reopened.convertToFormat(QImage::Format_RGB32))
        << "the reopened form shows the button as it was saved";

    ASSERT_EQ(seen("stopped"), "yes") << "F5 starts the program and it stops at the breakpoint\n" << run.context;
    // How far the current-line arrow stands below the breakpoint's mark; "None" when either is missing.
    ASSERT_TRUE(measured("pausedArrowBelowBreak")) << "the editor marks the line\n" << run.context;
    EXPECT_LE(std::abs(number("pausedArrowBelowBreak")), 3) << "on the breakpoint's line\n" << run.context;
    EXPECT_GT(number("variablesInk"), 20) << "the debug pane lists the variables";
    ASSERT_TRUE(measured("pausedTicksPerSecond")) << run.context;
    EXPECT_LT(number("pausedTicksPerSecond"), 10) << "the paused program sleeps (clock ticks a second)\n" << run.context;
    ASSERT_EQ(seen("stepped"), "yes") << "F10 steps over the line\n" << run.context;
    ASSERT_TRUE(measured("steppedArrowBelowBreak")) << run.context;
    EXPECT_GE(number("steppedArrowBelowBreak"), 8) << "the mark moves down a line\n" << run.context;
    EXPECT_EQ(number("caretLineYellowPixels"), 0) << "the caret's line is only tinted";
    EXPECT_GT(number("debugLinePixels"), 2000) << "the debugger's line is shaded across the text";
    EXPECT_EQ(seen("printed"), "yes") << "the program's output reaches the IDE\n" << run.context;
    EXPECT_EQ(seen("debuggeeEnded"), "yes") << run.context;
    EXPECT_GT(number("outputInk"), 20) << "the output pane shows it";
    EXPECT_EQ(number("outputRedPixels"), 0) << "not as an error";

    // However the session ends, the debugger's arrow goes: the program's own end, Stop, the
    // program ended from outside.
    EXPECT_EQ(seen("endedArrow"), "gone") << run.context;
    ASSERT_EQ(seen("pausedAgain"), "yes") << "a second run stops at the breakpoint\n" << run.context;
    EXPECT_EQ(seen("stoppedEnded"), "yes") << run.context;
    EXPECT_EQ(seen("stoppedArrow"), "gone") << run.context;
    // Stop, from the tool bar or the debug pane, ends the paused program where it stands.
    EXPECT_EQ(seen("paneStoppedEnded"), "yes") << run.context;
    EXPECT_EQ(seen("stoppedRunsPrinted"), "0") << "nothing after the paused line ran\n" << run.context;
    EXPECT_EQ(seen("runningBreakStops"), "yes") << "a breakpoint set while it ran stops it\n" << run.context;
    EXPECT_EQ(seen("killedEnded"), "yes") << run.context;
    EXPECT_EQ(seen("lostArrow"), "gone") << run.context;
    // The form's tab closed while the program ran: its breakpoints went with it.
    EXPECT_EQ(seen("closedRun"), "ended") << run.context;
    EXPECT_EQ(number("closedRunStops"), 0) << run.context;
    EXPECT_EQ(seen("treeItemRun"), "yes") << "F5 without a document runs the tree's project\n" << run.context;

    EXPECT_GT(number("errorRedPixels"), 10) << "the error view lists the error";
    EXPECT_GT(number("statusInk"), 20) << "the status line says why";
    EXPECT_GT(number("searchYellowPixels"), 10) << "the search view marks the found text";
    EXPECT_GT(number("syntaxRowFileInk"), 20) << "a syntax error's row names its file\n" << run.context;
    EXPECT_EQ(seen("syntaxRowOpens"), "yes") << "a double-click goes to its line\n" << run.context;
    // The form renamed in its script reaches the project file, the tree and the tab; the next
    // save finds its objects.
    EXPECT_EQ(seen("renamedInProject"), "yes") << run.context;
    EXPECT_EQ(seen("renamedInTree"), "yes") << run.context;
    EXPECT_EQ(seen("renamedInTab"), "yes") << run.context;
    EXPECT_EQ(number("objectNotFoundWarnings"), 0) << run.context;
    // A failed build's status and error rows go once the script builds again, also when it is
    // mended back to the text built before.
    EXPECT_GT(number("failedStatusInk"), 20) << run.context;
    EXPECT_GT(number("failedErrorRows"), 0) << run.context;
    EXPECT_EQ(number("mendedStatusInk"), 0) << run.context;
    EXPECT_EQ(number("mendedErrorRows"), 0) << run.context;
    // After the rename a new form is offered neither the old name nor the renamed form's file;
    // given that file all the same, the save dialog refuses it, and the project lists each file
    // once.
    EXPECT_EQ(seen("newFormFile"), "form2.jex") << run.context;
    EXPECT_EQ(seen("heldFileBox"), "shown") << run.context;
    EXPECT_EQ(seen("renamedFormKept"), "yes") << run.context;
    EXPECT_EQ(seen("projectPaths"), "1 form1.jex 1 form2.jex") << run.context;
    // Saving, running and opening a project warn of nothing.
    EXPECT_EQ(number("freedHandleWarnings"), 0) << run.context;
    EXPECT_EQ(number("selectedObjectWarnings"), 0) << run.context;
    EXPECT_EQ(number("checkReferencesWarnings"), 0) << run.context;

    // The README shows the program paused at its breakpoint, 1000 pixels wide.
    expectDocsPicture(kept("paused").scaledToWidth(1000, Qt::SmoothTransformation), QStringLiteral("ide"));
}

TEST_F(IdeWalk, TheShellAnswersTheMainWindowsCommandsAndASecondStart) {
    const ScreenRun run = walk("ide_commands.py", "1280x800x24", 220000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // The 16-pixel grid the project keeps for the form: 10 by 10 dots on 160 pixels square.
    EXPECT_EQ(seen("gridDots"), "100") << run.context;
    EXPECT_EQ(seen("hiddenGridDots"), "0") << run.context;
    EXPECT_EQ(seen("keptGrid"), "hidden") << "the project keeps the hidden grid\n" << run.context;
    EXPECT_EQ(seen("maximizedPanesChanged"), "yes") << "F8 gives the editor the panes' room\n" << run.context;
    EXPECT_EQ(seen("restoredPanesSame"), "yes") << "F8 again shows them as they were\n" << run.context;
    EXPECT_EQ(seen("helpBox"), "shown") << "F1 shows the word's help\n" << run.context;
    // Not "No help for ..." and its button: the class's text, the declarations of the members
    // of that name, the button.
    EXPECT_GE(run.seen.value(QStringLiteral("helpLines")).toInt(), 5) << "the help has text\n" << run.context;
    // F1 answers for the member at the caret: a property in a block (its declaration and text,
    // not the members of that name of six classes), a handler's event, a namespaced class; a
    // property row's property, a class row's class. Between words it says nothing: the next
    // F1's box is the first.
    ASSERT_NE(seen("titleHelpLines"), "none") << run.context;
    EXPECT_LE(run.seen.value(QStringLiteral("titleHelpLines")).toInt(), 6) << "one member's help";
    EXPECT_EQ(seen("handlerHelp"), "shown") << run.context;
    EXPECT_EQ(seen("afterBlankHelp"), "shown") << run.context;
    EXPECT_EQ(seen("namespacedHelp"), "shown") << run.context;
    EXPECT_EQ(seen("propertyRowHelp"), "shown") << run.context;
    EXPECT_EQ(seen("classRowHelp"), "shown") << run.context;
    EXPECT_EQ(seen("editDialog"), "shown") << "Tools, Font opens the editing dialog\n" << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("editDialogTextInk")).toInt(), 20) << "on the selected text";
    EXPECT_EQ(seen("saveFailedBox"), "shown") << "a failed save says so\n" << run.context;
    // F5 and Ctrl+F5 with the changed file that cannot be saved run nothing from the file on disk;
    // a box says so, and the log names the file and why.
    for (const char* road : {"run", "fileRun"}) {
        const std::string name(road);
        EXPECT_EQ(seen((name + "SaveFailedBox").c_str()), "shown") << road << "\n" << run.context;
        EXPECT_EQ(seen((name + "SaveFailedSaid").c_str()), "yes") << road << "\n" << run.context;
        EXPECT_EQ(seen((name + "Started").c_str()), "no") << road << "\n" << run.context;
    }
    // The object view shows the resource's four elements as an XML tree: no tool bar of its own,
    // each row indented by its depth ("resource", "strings", then two "text" elements).
    EXPECT_EQ(seen("objectToolsInk"), "0") << run.context;
    const QStringList indents = run.seen.value(QStringLiteral("objectRowIndents")).split(QLatin1Char(' '));
    ASSERT_EQ(indents.size(), 4) << seen("objectRowIndents") << "\n" << run.context;
    EXPECT_LT(indents[0].toInt(), indents[1].toInt()) << seen("objectRowIndents");
    EXPECT_LT(indents[1].toInt(), indents[2].toInt()) << seen("objectRowIndents");
    EXPECT_EQ(indents[2], indents[3]) << "siblings";
    EXPECT_EQ(seen("secondStartExit"), "0") << "a second start hands over and ends\n" << run.context;
    EXPECT_EQ(seen("firstRowIconSame"), "yes") << "a project heads the tree\n" << run.context;
    EXPECT_EQ(seen("firstRowNameSame"), "no") << "the handed project, sorted first\n" << run.context;
    EXPECT_EQ(seen("ranProject"), "Shop") << "F5 runs the active document's project\n" << run.context;
    EXPECT_EQ(seen("stopped"), "yes") << "and Stop ends it\n" << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, EditsAreRefusedOrTakenBackAndNoneIsLostOrWarnedOf) {
    // This walk's IDE ends holding a block of the display's GL driver that nothing points at any
    // more. Under the address sanitizer it unwinds the stacks of its allocations the slow way,
    // as the test programs that draw on a display do (support/xcb_leak_stacks.h): the block
    // then shows a whole stack, which scripts/lsan.supp lets pass by its module; the fast way
    // stops in the driver at no module. (Several times slower: the other walks go the fast way.)
    const QByteArray options = qgetenv("ASAN_OPTIONS");
    if (jex::test::kAddressSanitizer)
        qputenv("ASAN_OPTIONS", options + (options.isEmpty() ? "" : ":") + "fast_unwind_on_malloc=0");
    const ScreenRun run = walk("ide_edits.py", "1280x800x24", 170000);
    if (jex::test::kAddressSanitizer)
        qputenv("ASAN_OPTIONS", options);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // A name that is no name is refused at once; the next edit reaches the saved file.
    EXPECT_EQ(seen("refusedNameBox"), "shown") << run.context;
    // So is a name that another object of the form holds: the label keeps its own, the file
    // declares one button1. (Before, the label took it, and the form opened again lost the button.)
    EXPECT_EQ(seen("takenNameBox"), "shown") << run.context;
    EXPECT_EQ(seen("editSaved"), "yes") << run.context;
    EXPECT_EQ(seen("takenNameKept"), "yes") << run.context;
    EXPECT_EQ(seen("undoneInView"), "yes") << "Ctrl+Z in the property view\n" << run.context;
    EXPECT_EQ(seen("pasted"), "yes") << run.context;
    EXPECT_EQ(seen("pasteUndone"), "yes") << run.context;
    EXPECT_EQ(seen("labelDeleted"), "yes") << run.context;
    EXPECT_EQ(seen("labelBack"), "yes") << run.context;
    EXPECT_EQ(seen("labelRedone"), "yes") << "Ctrl+Shift+Z\n" << run.context;
    // The other form's name is refused: the project keeps one form of each name.
    EXPECT_EQ(seen("clashBox"), "shown") << run.context;
    EXPECT_EQ(seen("projectForms"), "1 form1 1 form2") << run.context;
    EXPECT_EQ(seen("clashTabName"), "form1") << "the tab shows the name the project kept\n" << run.context;
    // A name typed and not saved renames nothing, also once the tab closes without saving.
    EXPECT_EQ(seen("typingBox"), "none") << run.context;
    for (const char* key :
         {"typedProjectKept", "typedTreeKept", "discardedFileKept", "discardedProjectKept", "discardedTreeKept"})
        EXPECT_EQ(seen(key), "yes") << key << "\n" << run.context;
    EXPECT_EQ(seen("warnings"), "0") << "ordinary work warns of nothing\n" << run.context;
    // A failed build's rows (its warning and its error) are listed once, however often it
    // fails; the first save lets go of those of the unsaved form, its own build listing its own.
    EXPECT_EQ(seen("failedOnceRows"), "2") << run.context;
    EXPECT_EQ(seen("failedTwiceRows"), "2") << run.context;
    EXPECT_EQ(seen("failedSavedRows"), "2") << run.context;
    EXPECT_EQ(seen("warnedSavedRows"), "1") << "a build that does not fail keeps its own warning\n" << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, TheWindowKeepsItsPlaceAndTheShellSaysWhatItCannotDo) {
    const ScreenRun run = walk("ide_window.py", "1024x768x24", 170000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toInt(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // On a screen smaller than the IDE's own size the first window fits it.
    const QRect first = run.box(QStringLiteral("firstBox"));
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(first)) << seen("firstBox");
    EXPECT_GE(first.width(), 1000) << seen("firstBox");
    // With no project open, each command says why it does nothing.
    for (const char* key : {"saveStatusInk", "runFileStatusInk", "saveAgainStatusInk", "runStatusInk"})
        EXPECT_GT(number(key), 20) << key << "\n" << run.context;
    EXPECT_EQ(seen("slashRefused"), "shown") << "a project name with \"/\" is refused\n" << run.context;
    // The name of a project the folder holds is not made anew: the box offers to open it, and
    // the project opens as it was.
    EXPECT_EQ(seen("existingOffered"), "shown") << run.context;
    for (const char* key : {"existingDialogStays", "existingKept", "existingOpened", "existingOpenedKept"})
        EXPECT_EQ(seen(key), "yes") << key << "\n" << run.context;
    EXPECT_EQ(number("existingOpenedStatusInk"), 0) << "what no longer holds leaves the status line";
    // Ctrl+F5 on a new file asks for its file, says why it does not run without one, and runs it
    // once saved.
    EXPECT_EQ(seen("runNewFileAsked"), "shown") << run.context;
    EXPECT_GT(number("runNewFileStatusInk"), 20) << run.context;
    EXPECT_EQ(seen("runNewFileRan"), "yes") << run.context;
    // The start tab closes like any other; with no tab left the IDE stays and answers.
    EXPECT_EQ(seen("tabCloseButtons"), "2") << run.context;
    EXPECT_EQ(seen("startTabClosed"), "yes") << run.context;
    EXPECT_EQ(seen("allTabsClosed"), "yes") << run.context;
    EXPECT_EQ(seen("windowStays"), "yes") << run.context;
    EXPECT_GT(number("tablessStatusInk"), 20) << run.context;
    EXPECT_EQ(seen("foldersMade"), "0") << "before any folder is made";
    EXPECT_EQ(seen("handedExit"), "0") << run.context;
    EXPECT_EQ(seen("handedMissingBox"), "shown") << "a missing project handed over says so\n" << run.context;
    // Closed where and as large as it was left, the window comes back so.
    ASSERT_EQ(seen("leftBox"), "40 30 939 679") << run.context;
    EXPECT_EQ(seen("firstExit"), "0");
    EXPECT_EQ(seen("againBox"), seen("leftBox")) << run.context;
    EXPECT_EQ(seen("secondExit"), "0");
    EXPECT_EQ(seen("coldMissingBox"), "shown") << "a missing project at the start says so\n" << run.context;
    EXPECT_EQ(seen("thirdExit"), "0");
    // The IDE's core, its tab closed, ends with the window, holding nothing.
    EXPECT_FALSE(run.printed.contains(QStringLiteral("force destroying"))) << run.context;
}

TEST_F(IdeWalk, RunsStartAtOnceBesideAScriptThatNeverEndsAndTheProgramAnswersInTheIde) {
    const ScreenRun run = walk("ide_runs.py", "1280x800x24", 260000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toDouble(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // Below the design-time limit (10 s), which a design-time run of the script would take again.
    constexpr double kAtOnce = 8;
    EXPECT_GT(number("runningStatusInk"), 20) << "while it holds the IDE, the status line says which file runs\n"
                                              << run.context;
    EXPECT_GT(number("stoppedStatusInk"), 20) << "the stopped design-time run is named in the status line";
    EXPECT_NE(seen("runningStatusInk"), seen("stoppedStatusInk")) << "the running run's text is not the stop's";
    ASSERT_NE(seen("saveSeconds"), "") << run.context;
    EXPECT_LT(number("saveSeconds"), kAtOnce) << "saved unchanged, the script does not run again\n" << run.context;
    ASSERT_NE(seen("runStartSeconds"), "none") << run.context;
    EXPECT_LT(number("runStartSeconds"), kAtOnce) << "F5 starts the program at once\n" << run.context;
    EXPECT_EQ(seen("ranFile"), "form1.jex") << run.context;
    // Two questions, each with its answer below it; the failed one in red.
    EXPECT_EQ(seen("evalLines"), "4") << run.context;
    EXPECT_GT(number("evalRedPixels"), 20) << run.context;
    EXPECT_EQ(seen("stopped"), "yes") << run.context;
    // The busy program's print shows while it runs on, and stays after Stop.
    EXPECT_EQ(seen("ranBusyFile"), "form2.jex") << run.context;
    EXPECT_GT(number("busyOutputInk"), 20) << run.context;
    EXPECT_GT(number("busyThreads"), 0) << "it was still busy then\n" << run.context;
    EXPECT_EQ(seen("busyStopped"), "yes") << run.context;
    EXPECT_GT(number("afterStopOutputInk"), 20) << run.context;
    // With the script changed and not saved, F5 still starts the program, which connects, at
    // once, and Stop ends it; the script runs at design time after the program's end.
    ASSERT_NE(seen("changedRunStartSeconds"), "none") << run.context;
    EXPECT_LT(number("changedRunStartSeconds"), kAtOnce) << run.context;
    ASSERT_NE(seen("changedRunConnectSeconds"), "None") << run.context;
    EXPECT_LT(number("changedRunConnectSeconds"), kAtOnce) << "no design-time run before the connection\n" << run.context;
    EXPECT_EQ(seen("changedStopped"), "yes") << run.context;
    // Then it runs at design time, which the status line says while it holds the IDE.
    EXPECT_GT(number("deferredRunningStatusInk"), 20) << run.context;
    EXPECT_NE(seen("deferredRunningStatusInk"), seen("stoppedStatusInk")) << run.context;
    // Stopped twice, the script's run has one row, naming its file.
    EXPECT_EQ(seen("stoppedRunRows"), "1") << run.context;
    EXPECT_GT(number("stoppedRunRowFileInk"), 20) << run.context;
    EXPECT_EQ(seen("stoppedRunRowOpens"), "yes") << "a double-click goes where the run stood\n" << run.context;
    // A new file that loops asks for its file at Ctrl+F5 and then starts at once.
    EXPECT_EQ(seen("newRunAsked"), "shown") << run.context;
    ASSERT_NE(seen("newRunPrintSeconds"), "none") << run.context;
    EXPECT_LT(number("newRunPrintSeconds"), kAtOnce) << run.context;
    EXPECT_EQ(seen("newStopped"), "yes") << run.context;
    // The program's start held before it listens, the IDE connecting to it meanwhile: the status
    // line says it starts and Stop is offered; a second F5 is answered in the status line and
    // starts nothing; Stop ends the program, and the IDE is ready: the next F5 runs as before.
    ASSERT_EQ(seen("heldConnecting"), "yes") << "the start was held before the program listened\n" << run.context;
    EXPECT_GT(number("heldStartingStatusInk"), 20) << run.context;
    EXPECT_EQ(seen("heldStopOffered"), "yes") << run.context;
    EXPECT_GT(number("heldAgainStatusInk"), 20) << run.context;
    EXPECT_NE(seen("heldAgainStatusInk"), seen("heldStartingStatusInk")) << "a second F5 is answered\n" << run.context;
    EXPECT_EQ(seen("heldPrograms"), "1") << run.context;
    EXPECT_EQ(seen("heldStopped"), "yes") << "Stop ends a program the IDE still connects to\n" << run.context;
    EXPECT_EQ(seen("heldStoppedReady"), "yes") << run.context;
    EXPECT_LT(number("heldStoppedStatusInk"), 20) << "the status line no longer says it starts\n" << run.context;
    ASSERT_NE(seen("afterHeldConnectSeconds"), "None") << run.context;
    EXPECT_LT(number("afterHeldConnectSeconds"), kAtOnce) << run.context;
    EXPECT_EQ(seen("afterHeldStopped"), "yes") << run.context;
    // A program that ends before the IDE connects, and one whose debug port was taken, are
    // said (each its own way), and leave the IDE ready for the next F5.
    EXPECT_GT(number("endedUnconnectedStatusInk"), 20) << run.context;
    EXPECT_EQ(seen("endedUnconnectedReady"), "yes") << run.context;
    EXPECT_EQ(seen("portTakenEnded"), "yes") << run.context;
    EXPECT_GT(number("portTakenStatusInk"), 20) << run.context;
    // The port's text, which names the port and what to do, is the longer one by far.
    EXPECT_GT(number("portTakenStatusEnd"), number("endedUnconnectedStatusEnd") + 60) << run.context;
    EXPECT_EQ(seen("portTakenReady"), "yes") << run.context;
    // Closed while it connects, the IDE ends at once, and the program with it.
    EXPECT_EQ(seen("exit"), "0") << run.context;
    EXPECT_EQ(seen("closedWhileConnectingEnded"), "yes") << run.context;
}

TEST_F(IdeWalk, TheViewsBesideAFormKeepWhatTheyShowAndNewProjectsShowAtTheTreesTop) {
    const ScreenRun run = walk("ide_projects.py", "1280x800x24", 150000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toInt(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // The form's properties and its own warning, opened and after a save.
    EXPECT_GT(number("openedPropertiesInk"), 200) << run.context;
    EXPECT_EQ(seen("openedWarningRows"), "1") << run.context;
    EXPECT_EQ(seen("savedWarningRows"), "1") << "a saved form keeps its own warning listed\n" << run.context;
    // The Properties view lists them again after another tab and after a project handed over.
    EXPECT_GT(number("tabBackPropertiesInk"), 200) << run.context;
    EXPECT_EQ(seen("handedExit"), "0") << run.context;
    EXPECT_GT(number("handedPropertiesInk"), 200) << run.context;
    // The handed project and the new one each show at the tree's top, its current row.
    EXPECT_EQ(seen("handedTopChanged"), "yes") << run.context;
    EXPECT_GT(number("handedTopCurrent"), 1000) << run.context;
    EXPECT_EQ(seen("newProjectDialog"), "shown") << run.context;
    EXPECT_EQ(seen("madeFile"), "yes") << run.context;
    EXPECT_EQ(seen("folders"), "'Kept' 'Other' 'Spare'") << "no look-alike twin of Spare\n" << run.context;
    EXPECT_EQ(seen("madeTopChanged"), "yes") << run.context;
    EXPECT_GT(number("madeTopCurrent"), 1000) << run.context;
    EXPECT_GT(number("madeTopInk"), 20) << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, AFloodOfPrintsKeepsItsSessionAndALostSessionIsSaidAndEnded) {
    const ScreenRun run = walk("ide_flood.py", "1280x800x24", 200000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toDouble(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    ASSERT_EQ(seen("ranFile"), "form1.jex") << run.context;
    ASSERT_EQ(seen("heldWhilePrinting"), "yes") << "the IDE took nothing while the program printed\n" << run.context;
    // Working through what came, the IDE shows the tab clicked at once (seconds of a debug build).
    ASSERT_NE(seen("evalTabSeconds"), "") << run.context;
    EXPECT_LT(number("evalTabSeconds"), 10 * kSlowness) << run.context;
    // The session stays: the last line arrives, every line before it taken or counted.
    EXPECT_EQ(seen("doneInIde"), "yes") << run.context;
    EXPECT_GT(number("ideLeftOut"), 0) << run.context;
    EXPECT_EQ(number("ideTaken") + number("ideLeftOut"), 200000) << run.context;
    // The Output pane: the count of the lines left out, the lines after it in order, the last.
    EXPECT_EQ(seen("paneLast"), "done printing") << run.context;
    EXPECT_GE(number("paneCounts"), 1) << run.context;
    EXPECT_EQ(seen("paneTailInOrder"), "yes") << run.context;
    EXPECT_EQ(seen("evalLines"), "2") << "the question and its answer\n" << run.context;
    // The connection cut: said in the status line, logged on both sides, the program stopped
    // and Stop no longer offered.
    EXPECT_EQ(seen("lostProgramEnded"), "yes") << run.context;
    EXPECT_GT(number("lostStatusInk"), 20) << run.context;
    EXPECT_EQ(seen("lostStopOffered"), "no") << run.context;
    EXPECT_EQ(seen("lostIdeWarnings"), "1") << run.context;
    EXPECT_EQ(seen("lostProgramWarnings"), "1") << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, TheDesignersRewriteKeepsBreakpointsAndTheViewsFollowTheScript) {
    const ScreenRun run = walk("ide_designer_script.py", "1280x800x24", 200000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toDouble(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // The paste moved the statement down; F5 stops at its new line, where the editor marks it.
    ASSERT_EQ(seen("statementMoved"), "yes") << run.context;
    EXPECT_EQ(seen("stoppedAtStatement"), "yes") << run.context;
    EXPECT_EQ(seen("stoppedAtOldLine"), "no") << "not where it stood before the designer's edit\n" << run.context;
    ASSERT_NE(seen("pausedArrowBelowBreak"), "None") << run.context;
    EXPECT_LE(std::abs(number("pausedArrowBelowBreak")), 3) << run.context;
    EXPECT_EQ(seen("programEnded"), "yes") << run.context;
    // The line of 4 MB reaches the pane's right end (cut at 100,000 characters, wrapped), where
    // the count of lines left out would not.
    EXPECT_GT(number("wideLineInk"), 1000) << run.context;
    EXPECT_GT(number("renamedPropertiesInk"), 200) << "the renamed form's properties\n" << run.context;
    EXPECT_EQ(seen("propertiesRenamed"), "yes") << run.context;
    EXPECT_EQ(seen("warnedRows"), "1") << run.context;
    EXPECT_EQ(seen("warnedSavedRows"), "1") << "the first save keeps the form's own warning\n" << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, TheDebugPanesPauseAndStopReachABusyProgramAndAFailedEvalLeavesItWhereItWas) {
    const ScreenRun run = walk("ide_busy.py", "1280x800x24", 150000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toDouble(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    ASSERT_EQ(seen("started"), "yes") << run.context;
    EXPECT_EQ(seen("pauseOffered"), "yes") << "the debug pane offers Pause while the program runs\n" << run.context;
    EXPECT_GT(number("runningThreads"), 0) << "the program was busy\n" << run.context;
    // Pause breaks into the loop, showing where it stands: its frame and its variable.
    for (const char* round : {"1", "2"}) {
        const std::string key(round);
        ASSERT_EQ(seen(("paused" + key).c_str()), "yes") << "round " << round << "\n" << run.context;
        EXPECT_GT(number(("pausedStackInk" + key).c_str()), 100) << run.context;
        EXPECT_GT(number(("pausedVariablesInk" + key).c_str()), 50) << run.context;
    }
    EXPECT_EQ(seen("resumed"), "yes") << "Resume, then Pause again\n" << run.context;
    EXPECT_GT(number("resumedThreads"), 0) << "resumed, it runs on\n" << run.context;
    // Two questions that fail, each answered below it in red; the program steps on after them.
    EXPECT_EQ(seen("evalLines"), "4") << run.context;
    EXPECT_GT(number("evalRedPixels"), 100) << run.context;
    EXPECT_EQ(seen("unknownSaid"), "yes") << run.context;
    EXPECT_EQ(seen("stepped"), "yes") << "F10 steps on from the paused line\n" << run.context;
    EXPECT_EQ(seen("pausedStopped"), "yes") << run.context;
    EXPECT_EQ(seen("busyStopped"), "yes") << "Stop, twice, ends the busy program\n" << run.context;
    EXPECT_EQ(seen("endedStatusInk"), seen("idleStatusInk")) << "nothing says the program did not answer\n"
                                                             << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

// Stop ends a program that waits in a native call within seconds, from the debug pane (a sleep
// of a minute and a half) and from the tool bar (a request to a server that never answers, which
// Pause broke into first), with nothing of the script after the wait run and no word of a
// program that did not answer.
TEST_F(IdeWalk, StopEndsAProgramInASleepOrARequestAndPauseBreaksIntoTheRequest) {
    const ScreenRun run = walk("ide_waits.py", "1280x800x24", 120000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto seconds = [&run](const char* key) {
        bool number = false;
        const double value = run.seen.value(QString::fromLatin1(key)).toDouble(&number);
        return number ? value : 99.0;
    };
    ASSERT_NE(seen("window"), "none") << run.context;
    for (const std::string name : {"sleeping", "asking"}) {
        const auto key = [&name](const char* part) { return name + part; };
        ASSERT_EQ(seen(key("Started").c_str()), "yes") << name << "\n" << run.context;
        EXPECT_LT(seconds(key("StoppedWithin").c_str()), 3.0 * kSlowness) << name << "\n" << run.context;
        EXPECT_EQ(seen(key("RanOn").c_str()), "no") << name << "\n" << run.context;
        EXPECT_EQ(seen(key("StatusInk").c_str()), seen("idleStatusInk")) << name << "\n" << run.context;
        EXPECT_EQ(seen(key("Exit").c_str()), "0") << name << "\n" << run.context;
        if (name == "sleeping") {
            ASSERT_NE(seen("askingWindow"), "none") << run.context;
        } else {
            EXPECT_EQ(seen("askedServer"), "yes") << run.context;
            EXPECT_EQ(seen("askingPaused"), "yes") << run.context;
        }
    }
}

// A program started with F5 whose form's start-up code starts an HttpAsyncSession's GET through
// the IDE's project web server goes on at once, while the server still holds its answer, as run
// by the launcher alone; the answer then comes as SessionEnd. Before, the GET waited for the
// whole answer, and the form froze for as long as its server took.
TEST_F(IdeWalk, AnAsynchronousGetUnderTheDebuggerReturnsAtOnce) {
    const ScreenRun run = walk("ide_async_get.py", "1280x800x24", 120000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    ASSERT_EQ(seen("asking"), "yes") << run.context;
    EXPECT_EQ(seen("serverAsked"), "yes") << run.context;
    EXPECT_EQ(seen("returnedWhileHeld"), "yes") << run.context;
    EXPECT_EQ(seen("ended"), "yes") << run.context;
    EXPECT_EQ(seen("stopped"), "yes") << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

// The views as a designer uses them: Replace All of 100,000 hits answers at once and Ctrl+Z
// takes it back whole; the Objects view selects a label of no width on the form and in
// Properties and opens its script without a warning; the Classes tab lists classes after a save;
// F1's box on a large class fits the screen; the search view's Replace Text row shows in its
// pane; a floating Properties pane and a closed Debug pane stay so after a restart.
TEST_F(IdeWalk, TheViewsDoWhatADesignerAsksOfThemAndKeepTheirPlaces) {
    // Its waits end when what they wait for comes, on a loaded machine too: this bound, below the
    // test's own, only ends a walk that hangs.
    const ScreenRun run = walk("ide_views.py", "1280x800x24", 330000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    const auto number = [&run](const char* key) {
        bool parsed = false;
        const double value = run.seen.value(QString::fromLatin1(key)).toDouble(&parsed);
        return parsed ? value : -1.0;
    };
    ASSERT_NE(seen("window"), "none") << run.context;
    // Replace All and its undo each cost the IDE a moment of processor time, where they froze it
    // for minutes (the clock's time is the machine's load as well).
    ASSERT_GE(number("replaceAllProcessorSeconds"), 0.0) << "the result box showed\n" << run.context;
    EXPECT_LT(number("replaceAllProcessorSeconds"), 10.0 * kSlowness) << run.context;
    EXPECT_GT(number("replacedChanged"), 1000) << "the text shows the replacements\n" << run.context;
    // Ctrl+Z brings the text back whole: the same pixels but for the blinking caret's.
    EXPECT_GE(number("undoneDiffers"), 0) << run.context;
    EXPECT_LT(number("undoneDiffers"), 40) << "Ctrl+Z brings the text back whole\n" << run.context;
    EXPECT_LT(number("undoProcessorSeconds"), 10.0 * kSlowness) << run.context;
    // Chosen in the Objects view, the label of no width is the one Properties renames.
    EXPECT_EQ(seen("renamedIs"), "label") << run.context;
    EXPECT_EQ(seen("doubleClickOpenedScript"), "yes") << run.context;
    EXPECT_EQ(seen("pathNameWarnings"), "0") << run.context;
    EXPECT_EQ(seen("errorRows"), "0") << "no row names the IDE's own script\n" << run.context;
    // After the save every mode of the Classes tab lists classes.
    for (const char* mode : {"classesPlaceableInk", "classesInstantiableInk", "classesHierarchyInk"})
        EXPECT_GT(number(mode), 1000) << mode << "\n" << run.context;
    // F1's box fits the 1280 x 800 screen and shows its OK.
    const QStringList box = run.seen.value(QStringLiteral("helpBox")).split(QLatin1Char(' '));
    ASSERT_EQ(box.size(), 4) << run.context;
    EXPECT_GE(box[1].toInt(), 0) << run.context;
    EXPECT_LE(box[3].toInt(), 799) << run.context;
    EXPECT_GT(number("helpOkInk"), 50) << run.context;
    // The Replace Text row's label and button are drawn inside the pane.
    EXPECT_GT(number("replaceLabelInk"), 20) << run.context;
    EXPECT_GT(number("replaceButtonInk"), 20) << run.context;
    // The pane layout of the first run, after a restart.
    EXPECT_EQ(seen("floated"), "yes") << run.context;
    EXPECT_EQ(seen("firstExit"), "0") << run.context;
    ASSERT_NE(seen("reopenWindow"), "none") << run.context;
    EXPECT_EQ(seen("propertiesFloating"), "yes") << run.context;
    EXPECT_EQ(seen("debugPaneBack"), "no") << "the closed Debug pane stays closed\n" << run.context;
    EXPECT_EQ(seen("secondExit"), "0") << run.context;
}

// Files written by other tools keep their own form through every save a person makes: Ctrl+S
// on a JEX file as it was opened writes the same bytes; a line typed with Return and saved with
// Ctrl+S, with Save All or by Ctrl+F5's save adds only that line, with the file's line feed; a
// form retitled in the property view keeps its CRLF line ends. None gains a byte-order mark,
// and each save clears its tab's unsaved mark.
TEST_F(IdeWalk, EachFileIsSavedInItsOwnFormWithoutAMarkItNeverHad) {
    const ScreenRun run = walk("ide_saves.py", "1280x800x24", 150000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const QString& key) { return run.seen.value(key).toStdString(); };
    ASSERT_NE(seen(QStringLiteral("window")), "none") << run.context;
    const struct {
        const char* save;
        int lineFeeds;
        int crlfs;
    } saves[] = {{"unchanged", 2, 0}, {"typed", 3, 0}, {"saveAll", 4, 0}, {"run", 5, 0}, {"form", 16, 16}};
    for (const auto& c : saves) {
        SCOPED_TRACE(c.save);
        const QString key = QString::fromLatin1(c.save);
        ASSERT_EQ(seen(key + QStringLiteral("Written")), "yes") << run.context;
        EXPECT_EQ(seen(key + QStringLiteral("AsExpected")), "yes") << run.context;
        EXPECT_EQ(seen(key + QStringLiteral("Mark")), "no") << run.context;
        EXPECT_EQ(seen(key + QStringLiteral("LineFeeds")), std::to_string(c.lineFeeds)) << run.context;
        EXPECT_EQ(seen(key + QStringLiteral("CrLfs")), std::to_string(c.crlfs)) << run.context;
        EXPECT_EQ(seen(key + QStringLiteral("TabClean")), "yes") << "the tab's unsaved mark goes\n" << run.context;
    }
    EXPECT_EQ(seen(QStringLiteral("runEnded")), "yes") << run.context;
    EXPECT_EQ(seen(QStringLiteral("exit")), "0") << run.context;
}

// A value picked from a property's list is taken as a typed one: a colour, a name of an
// enumeration and a truth value, each chosen by the pointer and by the keys (the list opened,
// Down or Up, Return), with the Properties pane docked and floating: the label shows the colour,
// the form's tab is marked and Ctrl+S writes all three. Before, the list's own focus took the
// edit away from its box: the cell showed the name, and the form never heard of it.
TEST_F(IdeWalk, AValuePickedFromAPropertysListIsTakenAsATypedOne) {
    const ScreenRun run = walk("ide_picks.py", "1280x800x24", 200000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const std::string& key) { return run.seen.value(QString::fromStdString(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    for (const char* place : {"docked", "floating"})
        for (const char* way : {"Pointer", "Keys"}) {
            const std::string name = std::string(place) + way;
            SCOPED_TRACE(name);
            ASSERT_EQ(seen(name + "Lists"), "3") << "each box opened its list\n" << run.context;
            EXPECT_GT(QString::fromStdString(seen(name + "Colour")).toInt(), 500) << "the label shows the colour\n"
                                                                                  << run.context;
            EXPECT_EQ(seen(name + "Marked"), "yes") << "the tab is marked as changed\n" << run.context;
            EXPECT_EQ(seen(name + "Saved"), "yes") << run.context;
        }
    EXPECT_EQ(seen("floated"), "yes") << run.context;
    EXPECT_EQ(seen("warnings"), "0") << run.context;
}

// The program under debug ends with the IDE however the IDE ends: by SIGTERM, by its window
// closed, by SIGKILL, and by SIGTERM while it still connects to the program. Before, only the
// closed window ended it: after a signal it ran on with its window, its session's end logged.
TEST_F(IdeWalk, TheProgramUnderDebugEndsWithTheIdeHoweverTheIdeEnds) {
    const ScreenRun run = walk("ide_endings.py", "1280x800x24", 200000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const std::string& key) { return run.seen.value(QString::fromStdString(key)).toStdString(); };
    const struct {
        const char* way;
        const char* exit; // as Python's subprocess gives it: minus the signal's number
        bool shown;
    } ways[] = {{"sigterm", "-15", true}, {"closed", "0", true}, {"killed", "-9", true}, {"sigtermConnecting", "-15", false}};
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        const std::string way = c.way;
        ASSERT_NE(seen(way + "Window"), "none") << run.context;
        ASSERT_EQ(seen(way + "Started"), "yes") << run.context;
        if (c.shown) {
            ASSERT_EQ(seen(way + "Shown"), "yes") << "its debug session held\n" << run.context;
        }
        EXPECT_EQ(seen(way + "Exit"), c.exit) << run.context;
        EXPECT_EQ(seen(way + "ProgramEnded"), "yes") << run.context;
    }
}

// What ide/ide_stop_keys.py found at a breakpoint in a timer's handler: the IDE's window took
// the keyboard back from the program's, which the user had clicked into, so that F10 typed then,
// with no click, stepped, and F5 went on to the next stop.
void expectTheKeysAtEachStopAreTheIdes(const ScreenRun& run) {
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    ASSERT_EQ(seen("programShown"), "yes") << run.context;
    ASSERT_EQ(seen("stopped"), "yes") << run.context;
    EXPECT_EQ(seen("keysAtStop"), "ide") << run.context;
    EXPECT_EQ(seen("stepped"), "yes") << "F10 steps\n" << run.context;
    EXPECT_EQ(seen("wentOn"), "yes") << "F5 goes on\n" << run.context;
    EXPECT_EQ(seen("keysAtNextStop"), "ide") << run.context;
    EXPECT_EQ(seen("ended"), "yes") << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

TEST_F(IdeWalk, F5OnAScriptThatDoesNotCompileStartsNothingAndPointsAtTheError) {
    const ScreenRun run = walk("ide_broken_run.py", "1280x800x24", 220000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // Each F5 on the broken script, the second try, Ctrl+F5 and the F5 after the IDE started
    // again on the project (the form not open) alike: no program, the compile error listed once,
    // its row the current one, in the Errors pane brought in front of the Output pane.
    for (const char* road : {"first", "second", "fileRun", "reopened"}) {
        const std::string name(road);
        EXPECT_EQ(seen((name + "Started").c_str()), "no") << road << "\n" << run.context;
        EXPECT_EQ(seen((name + "Rows").c_str()), "1") << road << "\n" << run.context;
        EXPECT_EQ(seen((name + "Current").c_str()), "yes") << road << "\n" << run.context;
    }
    // Mended, F5 runs the program, and its build after the run lets the error go.
    EXPECT_EQ(seen("mendedStarted"), "yes") << run.context;
    EXPECT_EQ(seen("mendedShown"), "yes") << run.context;
    EXPECT_EQ(seen("mendedEnded"), "yes") << run.context;
    EXPECT_EQ(seen("mendedRows"), "0") << run.context;
    EXPECT_EQ(seen("savedBroken"), "yes") << "F5 saves what it does not start\n" << run.context;
    EXPECT_EQ(seen("brokenStarted"), "no") << run.context;
    EXPECT_EQ(seen("exit"), "0") << run.context;
    EXPECT_EQ(seen("reopenedExit"), "0") << run.context;
}

TEST_F(IdeWalk, F1OnAMemberNamesItWithItsClassOrSaysThatItHasNoHelp) {
    const ScreenRun run = walk("ide_member_help.py", "1280x800x24", 150000);
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const std::string& key) { return run.seen.value(QString::fromStdString(key)).toStdString(); };
    ASSERT_NE(seen("window"), "none") << run.context;
    // The box's title names the member with the class that declares it; its text begins with
    // that name, then the member's declaration and text, above the OK button. A member its class
    // lacks, or one whose class is not known, is said to have no help, on one line above the
    // button, naming what was asked.
    const struct {
        const char* key;
        const char* title;
        bool described;
    } cases[] = {
        {"property", "DisplayObject.title", true},
        {"method", "Label.clear", true},
        {"variable", "String.charAt", true},
        {"static", "Application.getPrinterList", true},
        {"lacking", "JEX::Common::UI::Button.caption", false},
        {"unknown", "nobody.width", false},
    };
    for (const auto& c : cases) {
        const std::string key(c.key);
        EXPECT_EQ(seen(key + "Box"), c.title) << c.key << "\n" << run.context;
        const int lines = run.seen.value(QString::fromStdString(key + "Lines")).toInt();
        if (c.described)
            EXPECT_GE(lines, 3) << c.key;
        else
            EXPECT_EQ(lines, 2) << c.key;
    }
    EXPECT_EQ(seen("exit"), "0") << run.context;
}

// Without a window manager. Before, the keys stayed with the program's window and did nothing
// until the IDE was clicked.
TEST_F(IdeWalk, AtABreakpointTheKeysAreTheIdesAgain) {
    expectTheKeysAtEachStopAreTheIdes(walk("ide_stop_keys.py", "1280x800x24", 150000));
}

// Under openbox, whose focus-stealing prevention judges the IDE's request for the keyboard
// against the click the user gave the program's window.
TEST_F(IdeWalk, AtABreakpointTheKeysAreTheIdesAgainUnderAWindowManager) {
    const QString missing = jex::test::XvfbDisplay::windowManagerMissing(QStringLiteral("openbox"));
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    expectTheKeysAtEachStopAreTheIdes(walk("ide_stop_keys.py", "1280x800x24", 150000, QStringLiteral("openbox")));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
