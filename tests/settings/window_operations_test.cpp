// The document operations of the settings window against the scripted backend:
// first load, retries, save, reload, the close question and refusals.
#include "tests/settings/window_fixture.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/controls/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

#include <optional>

namespace wexen::settings::testing {
namespace {

constexpr const char* kErrorTitle = "Settings could not be saved or loaded";
// Starts with a space because it follows another message in the same notice.
constexpr const char* kDraftKept =
    " Your draft has been kept. Reload reconnects and reads the file; an interrupted save may "
    "already have completed, so check the file before retrying.";
constexpr const char* kStopped =
    "The settings backend stopped unexpectedly. See the Wexen diagnostic logs.";

// The helpers look widgets up in the current window, so they need Open first. Requests and
// Processes read the log that a script names in its "record" line; a script without that line
// always counts 0.
class WindowOperations : public WindowFixture {
protected:
    NoticeBar& Notice() const { return *FindById<NoticeBar>(*window_, "SettingsFeedback"); }
    QString Description() const { return FindById<QLabel>(*window_, "PageDescription")->text(); }

    // A backend that sends the snapshot, then answers each of `answers` after one request.
    std::string Backend(const std::string& name, const std::vector<std::string>& answers,
                        const std::string& title = "wexen") {
        // The snapshot is sent without waiting for a request, so the first load adds nothing to
        // the request count.
        std::vector<std::string> lines = {"record " + PathOf(name + ".log"),
                                          SnapshotFrame(PathOf(name), title)};
        // Each answer waits for its own "read", so two answers give six lines: record, snapshot,
        // read, answer, read, answer. An answer may itself hold a line break, which is how tests
        // put a gate between the request and its reply.
        for (const auto& answer : answers) {
            lines.push_back("read");
            lines.push_back(answer);
        }
        return Script(name, lines);
    }
    int Requests(const std::string& name) const { return CountRecorded(name + ".log", "request "); }
    int Processes(const std::string& name) const { return CountRecorded(name + ".log", "pid "); }
};

TEST_F(WindowOperations, FirstLoadShowsTheWindowSection) {
    // The gate stands before the snapshot, so the busy state can be checked without racing the
    // backend.
    Script("doc", {"record " + PathOf("doc.log"), Gate("loaded"), SnapshotFrame(PathOf("doc"))});
    Open(PathOf("doc"));
    EXPECT_EQ(Status(), "Working...");
    EXPECT_FALSE(Enabled("Reload"));
    OpenGate("loaded");
    WaitIdle();
    EXPECT_EQ(Status(), "No unsaved changes");
    EXPECT_EQ(window_->windowTitle(), "Wexen Settings");
    EXPECT_TRUE(Enabled("Reload"));
    EXPECT_TRUE(Enabled("OpenToml"));
    EXPECT_FALSE(Enabled("Save"));
    EXPECT_TRUE(Enabled("SearchSettings"));
    EXPECT_TRUE(Enabled("SettingsNavigation"));
    EXPECT_EQ(FindById<ElidedLabel>(*window_, "SettingsHeading")->text(), "Window");
    EXPECT_EQ(Description(),
              "Startup size, titlebar, and window background. Changes apply after restarting Wexen.");
    EXPECT_NE(FindById(*window_, "window.title"), nullptr);
    // The snapshot carries this field too, but only the fields of the selected section get a
    // widget.
    EXPECT_EQ(FindById(*window_, "terminal.shell"), nullptr);
    EXPECT_EQ(FindById(*window_, "OpenToml")->toolTip().toStdString(), PathOf("doc"));
    EXPECT_FALSE(Notice().IsOpen());
    EXPECT_EQ(Processes("doc"), 1);
}

TEST_F(WindowOperations, TypingSearchesAndASectionChangeClearsTheSearch) {
    Open(Backend("doc", {}));
    WaitIdle();
    auto* search = FindById<QLineEdit>(*window_, "SearchSettings");
    PressCtrl(Qt::Key_F);
    // The focus is waited for before typing, since this also proves that Ctrl+F reached the search
    // box.
    EXPECT_TRUE(WaitUntil([&] { return search->hasFocus(); }));
    // Of the three fields only terminal.shell matches. It belongs to another section than the one
    // on screen, so finding it shows that a search covers all sections.
    QTest::keyClicks(search, "shell");
    EXPECT_EQ(FindById<ElidedLabel>(*window_, "SettingsHeading")->text(), "Search results");
    EXPECT_EQ(Description(), "1 matching settings");
    EXPECT_NE(FindById(*window_, "terminal.shell"), nullptr);

    auto* navigation = FindById<NavigationView>(*window_, "SettingsNavigation");
    navigation->SelectItem(navigation->FindItem("Section-terminal"));
    // Checked before WaitIdle: the search text must be gone as soon as the item is selected, not
    // after the section has loaded.
    EXPECT_TRUE(search->text().isEmpty());
    WaitIdle();
    EXPECT_EQ(window_->CurrentSection(), "terminal");
    EXPECT_EQ(FindById<ElidedLabel>(*window_, "SettingsHeading")->text(), "Terminal");
    // The section change rendered the section; the backend was not asked again.
    EXPECT_EQ(Processes("doc"), 1);
    EXPECT_EQ(Requests("doc"), 0);
}

// The pane is disabled while a section loads; the focus comes back to it,
// so the arrow keys walk every section.
TEST_F(WindowOperations, TheArrowKeysWalkEverySectionAndKeepTheFocusInThePane) {
    Open(Backend("doc", {}));
    WaitIdle();
    QListWidget* list = FindById<NavigationView>(*window_, "SettingsNavigation")->MenuItems();
    list->setFocus(Qt::TabFocusReason);
    // Each row is a key and the section it must lead to, starting from "window". The snapshot
    // lists just two sections, yet the walk passes through the others as well, so the pane does
    // not depend on that list. Up steps back from "effects" to "keybindings", and Home jumps to
    // the top.
    const std::vector<std::pair<Qt::Key, std::string>> walk = {
        {Qt::Key_Down, "terminal"}, {Qt::Key_Down, "clipboard"}, {Qt::Key_Down, "panes"},
        {Qt::Key_Down, "picker"},   {Qt::Key_Down, "keybindings"}, {Qt::Key_Down, "effects"},
        {Qt::Key_Up, "keybindings"}, {Qt::Key_Home, "window"},
    };
    for (const auto& [key, section] : walk) {
        SCOPED_TRACE(section);
        // The key goes where a person's key would go: to the focus widget.
        QWidget* focused = window_->focusWidget();
        // Fatal on purpose: if the focus had not come back after the previous step, the key would
        // go to another widget and each later row would fail for the wrong reason.
        ASSERT_EQ(focused, list);
        QTest::keyClick(focused, key);
        WaitIdle();
        EXPECT_EQ(window_->CurrentSection(), section);
    }
    EXPECT_EQ(window_->focusWidget(), list);
}

// A reload disables the content and the footer while it runs; the button
// that started it has the focus again afterwards.
TEST_F(WindowOperations, TheFocusReturnsAfterAReload) {
    // The reload answers with another title than the first load, so the check below can tell that
    // the new snapshot was taken.
    Open(Backend("doc", {SnapshotFrame(PathOf("doc"), "from disk")}));
    WaitIdle();
    auto* reload = FindById<QPushButton>(*window_, "Reload");
    reload->setFocus(Qt::TabFocusReason);
    // Space goes to the focus widget instead of calling click(), so the reload starts from a
    // button that holds the focus.
    QTest::keyClick(window_->focusWidget(), Qt::Key_Space);
    // Waiting for the request first proves that the key started a reload; an idle window alone
    // would also be seen if nothing had happened.
    ASSERT_TRUE(WaitUntil([&] { return Requests("doc") == 1; }));
    WaitIdle();
    EXPECT_EQ(window_->ActiveSnapshot()->Fields->front()->Input, "from disk");
    EXPECT_EQ(window_->focusWidget(), reload);
}

TEST_F(WindowOperations, EditsCountAndMarkTheTitle) {
    Open(Backend("doc", {}));
    WaitIdle();
    // The title of the window handle is the one the window system gets.
    const auto shownTitle = [&] { return window_->windowHandle()->title(); };
    EXPECT_EQ(shownTitle(), "Wexen Settings");
    Edit("window.title", "other");
    EXPECT_EQ(Status(), "1 unsaved change");
    EXPECT_EQ(window_->windowTitle(), "Wexen Settings *");
    EXPECT_EQ(shownTitle(), "Wexen Settings *");
    EXPECT_TRUE(Enabled("Save"));
    Edit("window.opacity", "0.5");
    EXPECT_EQ(Status(), "2 unsaved changes");
    // Putting the loaded values back makes the fields clean again: changes are counted by
    // comparing with the baseline, not by counting edits. Four edits in all end at no unsaved
    // changes.
    Edit("window.title", "wexen");
    Edit("window.opacity", "1");
    EXPECT_EQ(Status(), "No unsaved changes");
    EXPECT_EQ(window_->windowTitle(), "Wexen Settings");
    EXPECT_EQ(shownTitle(), "Wexen Settings");
}

// A failed first start with a faulted client: the retry makes a new backend.
TEST_F(WindowOperations, FailedFirstStartIsRetriedWithANewBackend) {
    // Both ways to retry are tried, each with its own script and log, so the counts of one round
    // do not leak into the other.
    for (const bool bySection : {false, true}) {
        SCOPED_TRACE(bySection ? "section change" : "Reload");
        const std::string doc = Backend(bySection ? "doc2" : "doc1", {});
        // The first client gets a path that cannot be started; the queue is then empty, so the
        // retry gets the scripted backend.
        Open(doc, false, {"/nonexistent/wexen"});
        WaitIdle();
        ASSERT_TRUE(Notice().IsOpen());
        EXPECT_EQ(Notice().Title(), kErrorTitle);
        EXPECT_EQ(Notice().Severity(), NoticeSeverity::Error);
        EXPECT_TRUE(Notice().Message().endsWith(kDraftKept)) << Notice().Message().toStdString();
        EXPECT_EQ(Description(), "The configuration could not be loaded. See the error details below.");
        EXPECT_TRUE(Enabled("Reload"));
        // No snapshot was loaded and the client is faulted, so neither the file nor a save is
        // offered; Reload is the way out.
        EXPECT_FALSE(Enabled("OpenToml"));
        EXPECT_FALSE(Enabled("Save"));
        // Kept across the retry to show that the window moved to another client and disposed of
        // this one.
        const auto faulted = window_->Client();
        EXPECT_TRUE(faulted->Faulted());

        if (bySection) {
            auto* navigation = FindById<NavigationView>(*window_, "SettingsNavigation");
            navigation->SelectItem(navigation->FindItem("Section-terminal"));
        } else {
            FindById<QPushButton>(*window_, "Reload")->click();
        }
        // Wait for the snapshot before idleness, because being idle does not show that the retry
        // loaded anything.
        WaitUntil([&] { return window_->ActiveSnapshot() != nullptr; });
        WaitIdle();
        EXPECT_NE(window_->Client(), faulted);
        EXPECT_TRUE(faulted->Disposed());
        EXPECT_FALSE(Notice().IsOpen());
        EXPECT_EQ(Status(), "No unsaved changes");
        EXPECT_NE(FindById(*window_, bySection ? "terminal.shell" : "window.title"), nullptr);
        // One client for the failed start and one for the retry.
        EXPECT_EQ(clientsMade_, 2);
        // Ends this round's window before the next Open replaces it. TearDown does not reset the
        // client count, so that is done by hand.
        TearDown();
        clientsMade_ = 0;
    }
}

// A start that failed without faulting its client left no backend to ask:
// Reload replaces that client too instead of failing with it forever.
TEST_F(WindowOperations, FailedStartWithoutAFaultIsRetriedWithANewClient) {
    // The factory disposes of this client before the window gets it, so its start fails without a
    // fault and without a process.
    Open(Backend("doc", {}), false, {kUnusableClient});
    WaitIdle();
    ASSERT_TRUE(Notice().IsOpen());
    EXPECT_FALSE(window_->ClientFaulted());
    // The text about the kept draft belongs to a faulted client and must not appear here.
    EXPECT_FALSE(Notice().Message().endsWith(kDraftKept));
    FindById<QPushButton>(*window_, "Reload")->click();
    WaitUntil([&] { return window_->ActiveSnapshot() != nullptr; });
    WaitIdle();
    EXPECT_FALSE(Notice().IsOpen());
    EXPECT_EQ(clientsMade_, 2);
    // Two clients were made but only the second started a process.
    EXPECT_EQ(Processes("doc"), 1);
}

// A backend that reported an error at start-up is still running: Reload asks it.
TEST_F(WindowOperations, FailedFirstLoadWithALiveBackendSendsReload) {
    // The script reports an error in place of the first snapshot and then waits for a request, so
    // the same process can answer the reload. The tags in the error text must reach the notice
    // unchanged.
    const std::string doc = Script("doc", {"record " + PathOf("doc.log"),
                                           R"(frame {"ok":false,"error":"Line 3: <b>bad</b> value."})",
                                           "read", SnapshotFrame(PathOf("doc"))});
    Open(doc);
    WaitIdle();
    EXPECT_EQ(Notice().Message(), "Line 3: <b>bad</b> value.");
    EXPECT_FALSE(window_->ClientFaulted());
    EXPECT_TRUE(Enabled("Reload"));
    // Unlike after a start that failed, the file can be opened here: the backend is alive and the
    // user may have to correct the file by hand.
    EXPECT_TRUE(Enabled("OpenToml"));
    FindById<QPushButton>(*window_, "Reload")->click();
    WaitUntil([&] { return window_->ActiveSnapshot() != nullptr; });
    WaitIdle();
    EXPECT_EQ(Processes("doc"), 1);
    // The whole request is compared from the start of the line, which pins the exact JSON of a
    // reload.
    EXPECT_EQ(CountRecorded("doc.log", R"(request {"action":"reload"})"), 1);
    EXPECT_FALSE(Notice().IsOpen());
    EXPECT_EQ(clientsMade_, 1);
}

TEST_F(WindowOperations, SaveSendsTheDraftAndTakesTheSavedBaseline) {
    // The gate comes after the "read", so the backend has taken the save request but holds its
    // reply until the test has looked at the busy window.
    Open(Backend("doc", {Gate("saved") + "\n" + SnapshotFrame(PathOf("doc"), "saved title")}));
    WaitIdle();
    // Nothing to save: nothing is sent (the one request below is the save's).
    std::optional<bool> result;
    // The window and the result are passed as parameters, not captured. A coroutine keeps its
    // parameters in its own frame, while captures would live in the lambda object, which is gone
    // after this statement. The result is still a reference, so the wait below must see it set
    // before the test goes on.
    window_->Launch([](SettingsWindow* w, std::optional<bool>& out) -> QCoro::Task<> {
        out = co_await w->SaveAsync();
    }(window_.get(), result));
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    // With a clean draft SaveAsync gives false, the same as for a save that did not happen.
    EXPECT_FALSE(*result);
    EXPECT_EQ(Requests("doc"), 0);

    Edit("window.title", "saved title");
    FindById<QPushButton>(*window_, "Save")->click();
    EXPECT_EQ(Status(), "Working...");
    EXPECT_FALSE(Enabled("Save"));
    OpenGate("saved");
    WaitIdle();
    // The reply's title equals the draft, so the new baseline leaves nothing unsaved.
    EXPECT_EQ(Status(), "No unsaved changes");
    ASSERT_TRUE(Notice().IsOpen());
    EXPECT_EQ(Notice().Title(), "Saved");
    EXPECT_EQ(Notice().Message(),
              "Restart Wexen to apply your settings. Running panes have not been interrupted.");
    EXPECT_EQ(Notice().Severity(), NoticeSeverity::Success);
    const auto log = Recorded("doc.log");
    // Fatal, because the next check takes the last log line to be the save request. The searched
    // text stops after the first field, so it does not say whether other fields follow.
    ASSERT_EQ(Requests("doc"), 1);
    EXPECT_NE(log.back().find(R"({"action":"save","fields":[{"section":"window","key":"title","input":"saved title"})"),
              std::string::npos)
        << log.back();
    // The next edit closes the Saved notice.
    Edit("window.opacity", "0.9");
    EXPECT_FALSE(Notice().IsOpen());
}

TEST_F(WindowOperations, SavedBaselineOfANormalisedFieldStaysDirty) {
    // The backend answers with another text than the draft's: the draft stays on screen.
    Open(Backend("doc", {SnapshotFrame(PathOf("doc"), "Normalised")}));
    WaitIdle();
    Edit("window.title", "normalised");
    FindById<QPushButton>(*window_, "Save")->click();
    WaitIdle();
    EXPECT_EQ(Notice().Title(), "Saved");
    // The baseline is now "Normalised" and the draft "normalised". They differ in one letter, so
    // the save succeeded and one change is still counted.
    EXPECT_EQ(Status(), "1 unsaved change");
}

TEST_F(WindowOperations, CtrlSRefusesWithoutChangesWhileBusyAndWhileADialogIsOpen) {
    // The first answer serves the reload and is held by a gate; the second serves the save at the
    // end. Any extra save in between would use up an answer and raise the count.
    Open(Backend("doc", {Gate("reloaded") + "\n" + SnapshotFrame(PathOf("doc")), SnapshotFrame(PathOf("doc"), "x")}));
    WaitIdle();
    // A save would be busy at once; the short run only gives a request the
    // time to show at the backend, and a slow machine cannot make it fail.
    PressCtrl(Qt::Key_S);
    EXPECT_FALSE(window_->Busy());
    Settle();
    EXPECT_EQ(Requests("doc"), 0);

    // While a reload runs, Ctrl+S does nothing.
    FindById<QPushButton>(*window_, "Reload")->click();
    ASSERT_TRUE(window_->Busy());
    // Gives a save something to send, so that being busy is the only reason left to refuse it.
    window_->ActiveSnapshot()->Fields->front()->Input = "x"; // a change made behind the form
    PressCtrl(Qt::Key_S);
    OpenGate("reloaded");
    WaitIdle();
    // The one request is the reload's. Its snapshot brings the title back to "wexen", so the next
    // edit counts as a change again.
    EXPECT_EQ(Requests("doc"), 1);

    // While the reload question is open, Ctrl+S does nothing.
    Edit("window.title", "x");
    FindById<QPushButton>(*window_, "Reload")->click();
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    EXPECT_TRUE(window_->DialogIsOpen());
    // The draft has a change, so it is the open question that disables Save here.
    EXPECT_FALSE(Enabled("Save"));
    EXPECT_FALSE(Enabled("SettingsNavigation"));
    PressCtrl(Qt::Key_S);
    EXPECT_FALSE(window_->Busy());
    Settle();
    EXPECT_EQ(Requests("doc"), 1);
    // Cancelling keeps the draft "x", which the last Ctrl+S then saves.
    OpenDialog()->CloseButton()->click();
    WaitUntil([&] { return !window_->DialogIsOpen(); });

    // With a change and nothing running, Ctrl+S saves.
    PressCtrl(Qt::Key_S);
    // One request from the reload and one from this save. Waiting for the second shows that the
    // shortcut started it.
    WaitUntil([&] { return Requests("doc") == 2; });
    WaitIdle();
    EXPECT_EQ(Notice().Title(), "Saved");
}

TEST_F(WindowOperations, BackendErrorOnSaveKeepsTheDraft) {
    // An error reply is a complete frame, so the client stays usable. That is the difference from
    // a backend that stops in the middle of a reply.
    Open(Backend("doc", {R"(frame {"ok":false,"error":"window.opacity must be between 0 and 1."})"}));
    WaitIdle();
    Edit("window.opacity", "7");
    FindById<QPushButton>(*window_, "Save")->click();
    WaitIdle();
    EXPECT_EQ(Notice().Title(), kErrorTitle);
    EXPECT_EQ(Notice().Message(), "window.opacity must be between 0 and 1.");
    EXPECT_EQ(Status(), "1 unsaved change");
    // The draft is kept and the client has no fault, so the user can correct the value and save
    // again.
    EXPECT_TRUE(Enabled("Save"));
    EXPECT_FALSE(window_->ClientFaulted());
    EXPECT_NE(ReadDiagnosticLog().find("BackendException: window.opacity must be between 0 and 1."),
              std::string::npos);
}

TEST_F(WindowOperations, BackendDyingMidSaveThenReloadReconnects) {
    const std::string fresh = Backend("fresh", {});
    // The first backend's snapshot names the second script: the reconnection starts it.
    Script("doc", {"record " + PathOf("doc.log"), SnapshotFrame(fresh), "read", "length 40",
                   "bytes {\"ok\"", "close-stdout", "hang"});
    Open(PathOf("doc"));
    WaitIdle();
    Edit("window.title", "draft");
    FindById<QPushButton>(*window_, "Save")->click();
    WaitIdle();
    EXPECT_EQ(Notice().Message(), QString(kStopped) + kDraftKept);
    EXPECT_TRUE(window_->ClientFaulted());
    // A draft is waiting, but a faulted client cannot save it, so Save stays off until Reload has
    // made a new connection.
    EXPECT_FALSE(Enabled("Save"));
    EXPECT_FALSE(Enabled("OpenToml"));
    EXPECT_TRUE(Enabled("Reload"));
    EXPECT_EQ(Status(), "1 unsaved change");

    FindById<QPushButton>(*window_, "Reload")->click();
    // The reconnection would replace the draft, so the question comes first even though the
    // backend is gone.
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    EXPECT_EQ(OpenDialog()->windowTitle(), "Reload configuration?");
    OpenDialog()->PrimaryButton()->click();
    // The second log must show a started process; the window is also idle before the reload
    // begins, so idleness alone proves nothing.
    WaitUntil([&] { return Processes("fresh") == 1 && !window_->Busy(); });
    WaitIdle();
    EXPECT_FALSE(window_->ClientFaulted());
    EXPECT_FALSE(Notice().IsOpen());
    // Accepting the question gave up the draft: the title now comes from the fresh snapshot.
    EXPECT_EQ(Status(), "No unsaved changes");
    EXPECT_TRUE(Enabled("OpenToml"));
}

TEST_F(WindowOperations, ReloadAsksOnlyWithChangesAndCancelKeepsTheDraft) {
    Open(Backend("doc", {SnapshotFrame(PathOf("doc"), "from disk")}));
    WaitIdle();
    Edit("window.title", "draft");
    FindById<QPushButton>(*window_, "Reload")->click();
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    QuestionDialog* dialog = OpenDialog();
    EXPECT_EQ(dialog->windowTitle(), "Reload configuration?");
    EXPECT_EQ(dialog->PrimaryButton()->text(), "Reload");
    // This question offers two choices, so the dialog's middle button is hidden.
    EXPECT_TRUE(dialog->SecondaryButton()->isHidden());
    dialog->CloseButton()->click();
    WaitUntil([&] { return !window_->DialogIsOpen(); });
    EXPECT_FALSE(window_->Busy()); // a reload would be busy at once
    Settle();
    EXPECT_EQ(Requests("doc"), 0);
    EXPECT_EQ(Status(), "1 unsaved change");
    // The active snapshot holds the draft text, so its first field shows directly that cancelling
    // changed nothing.
    EXPECT_EQ(window_->ActiveSnapshot()->Fields->front()->Input, "draft");

    // Back to the loaded title: the draft is clean, and the same button must now reload without
    // asking.
    Edit("window.title", "wexen");
    FindById<QPushButton>(*window_, "Reload")->click();
    EXPECT_EQ(OpenDialog(), nullptr);
    WaitIdle();
    // The script has a single answer. The count of 1 shows that it went to this reload and that
    // the cancelled one sent nothing.
    EXPECT_EQ(Requests("doc"), 1);
    EXPECT_EQ(window_->ActiveSnapshot()->Fields->front()->Input, "from disk");
}

TEST_F(WindowOperations, CloseQuestionSaveDiscardAndCancel) {
    // One answer to the close question and what must follow: whether the window closes and how
    // many requests the backend sees. Only saving sends one. The name also serves as the script
    // name, so each row counts in its own log.
    struct Row {
        const char* name;
        DialogResult answer;
        bool closes;
        int requests;
    };
    const Row rows[] = {{"save", DialogResult::Primary, true, 1},
                        {"discard", DialogResult::Secondary, true, 0},
                        {"cancel", DialogResult::None, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reply's title equals the edit below, so a save leaves the draft clean.
        Open(Backend(row.name, {SnapshotFrame(PathOf(row.name), "edited")}));
        WaitIdle();
        Edit("window.title", "edited");
        QSignalSpy finished(window_.get(), &SettingsWindow::Finished);
        // close() is refused at first because the question has to be answered; the answer closes
        // the window later, outside this call.
        EXPECT_FALSE(window_->close());
        ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
        QuestionDialog* dialog = OpenDialog();
        EXPECT_EQ(dialog->windowTitle(), "Save your changes?");
        EXPECT_EQ(dialog->findChild<QLabel*>("DialogContent")->text(),
                  "Your terminal settings have unsaved changes.");
        EXPECT_EQ(dialog->SecondaryButton()->text(), "Discard");
        EXPECT_TRUE(dialog->IsPrimaryButtonEnabled());
        // A second close while the question is open asks nothing more.
        EXPECT_FALSE(window_->close());
        EXPECT_EQ(window_->findChildren<QuestionDialog*>().size(), 1);
        if (row.answer == DialogResult::Primary)
            dialog->PrimaryButton()->click();
        else if (row.answer == DialogResult::Secondary)
            dialog->SecondaryButton()->click();
        else
            dialog->CloseButton()->click();
        if (row.closes) {
            EXPECT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
            // Finished must be sent once, although close() was called twice.
            EXPECT_EQ(finished.count(), 1);
            // A window that has finished has also let go of its backend.
            EXPECT_TRUE(window_->Client()->Disposed());
        } else {
            WaitUntil([&] { return !window_->DialogIsOpen(); });
            // Gives a close that should not happen the time to show itself.
            Settle();
            EXPECT_FALSE(window_->Closed());
            EXPECT_EQ(Status(), "1 unsaved change");
        }
        EXPECT_EQ(Requests(row.name), row.requests);
        // Ends the window of this row. In the cancel row it is still open with a change, and
        // TearDown hides it without asking.
        TearDown();
    }
}

TEST_F(WindowOperations, CloseWithAFailingSaveStaysOpen) {
    Open(Backend("doc", {R"(frame {"ok":false,"error":"Not written."})"}));
    WaitIdle();
    Edit("window.title", "edited");
    window_->close();
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    OpenDialog()->PrimaryButton()->click();
    // The save starts only after the question is answered, so the request is awaited before the
    // window is checked for idleness.
    WaitUntil([&] { return Requests("doc") == 1; });
    WaitIdle();
    Settle();
    // Closing depends on the save: when it fails, the window stays and shows the error, and the
    // edit is not lost.
    EXPECT_FALSE(window_->Closed());
    EXPECT_EQ(Notice().Message(), "Not written.");
}

TEST_F(WindowOperations, FaultedClientLeavesOnlyDiscardInTheCloseQuestion) {
    // The output closes after the save request without any reply, which faults the client while
    // the process keeps running.
    Script("doc", {SnapshotFrame(PathOf("doc")), "read", "close-stdout", "hang"});
    Open(PathOf("doc"));
    WaitIdle();
    Edit("window.title", "edited");
    FindById<QPushButton>(*window_, "Save")->click();
    WaitIdle();
    ASSERT_TRUE(window_->ClientFaulted());
    window_->close();
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    // Saving is not offered because the client cannot carry it out. Discard still works, so a dead
    // backend cannot keep the window from closing.
    EXPECT_FALSE(OpenDialog()->IsPrimaryButtonEnabled());
    OpenDialog()->SecondaryButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
}

TEST_F(WindowOperations, CloseIsRefusedWhileASaveRuns) {
    // The gate keeps the save running for as long as the refusal is being checked.
    Open(Backend("doc", {Gate("saved") + "\n" + SnapshotFrame(PathOf("doc"), "edited")}));
    WaitIdle();
    Edit("window.title", "edited");
    FindById<QPushButton>(*window_, "Save")->click();
    // The click makes the window busy at once, so close() below is sure to meet a running save.
    ASSERT_TRUE(window_->Busy());
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(Notice().Title(), "An operation is in progress");
    EXPECT_EQ(Notice().Message(), "Wait for it to finish before closing this window.");
    EXPECT_EQ(Notice().Severity(), NoticeSeverity::Informational);
    // A running operation is answered with a notice, not with the question about unsaved changes.
    EXPECT_EQ(OpenDialog(), nullptr);
    OpenGate("saved");
    WaitIdle();
    // The refused close did not disturb the save, whose result replaces the notice about the
    // running operation.
    EXPECT_EQ(Notice().Title(), "Saved");
    // Clean and idle now: it closes at once.
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
}

TEST_F(WindowOperations, ClosingWhileTheFirstLoadRunsEndsQuietly) {
    // The backend runs and never sends its snapshot.
    Script("doc", {"record " + PathOf("doc.log"), "hang"});
    Open(PathOf("doc"));
    // The logged process proves that the backend has started, so the close interrupts a load that
    // is really under way.
    ASSERT_TRUE(WaitUntil([&] { return Processes("doc") == 1; }));
    EXPECT_TRUE(window_->close()); // no snapshot yet: closes at once
    EXPECT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
    // Ending the load by closing is not an error, so no notice may appear.
    EXPECT_FALSE(Notice().IsOpen());
    // The close ended the load, not the load's deadline.
    EXPECT_EQ(ReadDiagnosticLog().find("did not finish startup in time"), std::string::npos) << ReadDiagnosticLog();
}

} // namespace
} // namespace wexen::settings::testing
