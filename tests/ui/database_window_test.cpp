// The statistics database in the window: logs dropped on frmDatabase are imported off the
// window's thread while it keeps handling events, Cancel leaves only whole logs, the selection
// feeds Analyze and Export with the very bytes `qla export --db` writes, a database file given
// to the window opens as a database, its hidden players are left out, and the last database is
// remembered without a password.
#include "db/database_check.h"
#include "db/log_catalog.h"
#include "db/postgres_server.h"
#include "db/stats_database.h"
#include "ui/analyzer_app.h"
#include "ui/database_window.h"
#include "ui/player_table_model.h"
#include "ui/window_memory.h"
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <future>
#include <thread>

using namespace qla::ui;
using namespace qla::ui::test;

namespace {

// A log written by the project's generator.
QString GeneratedLog(const QTemporaryDir& dir, const QString& name, int seed, int lines = 3000) {
    const QString path = dir.filePath(name);
    QProcess loggen;
    loggen.start(QStringLiteral(QLA_LOGGEN_BINARY),
                 {"--lines", QString::number(lines), "--players", "12", "--seed",
                  QString::number(seed), "--output", path});
    loggen.waitForFinished(60000);
    return loggen.exitCode() == 0 ? path : QString();
}

// `qla ARGUMENTS` run as a process; its exit status.
int RunQla(const QStringList& arguments) {
    QProcess qla;
    qla.start(QStringLiteral(QLA_BINARY), arguments);
    qla.waitForFinished(120000);
    if (qla.exitCode() != 0)
        qWarning("%s", qla.readAllStandardError().constData());
    return qla.exitCode();
}

// `qla ARGUMENTS` run as a process; its standard output.
QByteArray QlaOutput(const QStringList& arguments) {
    QProcess qla;
    qla.start(QStringLiteral(QLA_BINARY), arguments);
    qla.waitForFinished(120000);
    return qla.exitCode() == 0 ? qla.readAllStandardOutput() : QByteArray();
}

// The all-time awards of `qla awards ... --format json` as rows: award title, winner, other,
// weapon or log, value; a row without a winner says why. A log read alone is the only log the
// window shows, and its first blood names none (`logNamed` false).
QStringList AwardRowsOfQla(const QByteArray& json, bool logNamed = true) {
    const QJsonObject document = QJsonDocument::fromJson(json).object();
    QMap<QString, QString> titles;
    for (const QJsonValue rule : document.value("rules").toArray())
        titles.insert(rule["award"].toString(), rule["title"].toString());
    QStringList rows;
    const QJsonArray periods = document.value("periods").toArray();
    if (periods.size() != 1)
        return rows;
    for (const QJsonValue award : periods.first()["awards"].toArray()) {
        const QString title = titles.value(award["award"].toString());
        const QJsonArray winners = award["winners"].toArray();
        if (!award["known"].toBool() || winners.isEmpty())
            rows << title + (award["known"].toBool() ? "|nobody" : "|not known");
        for (const QJsonValue winner : winners) {
            const bool firstBlood = award["award"].toString() == "first_blood";
            const QString value =
                firstBlood ? QString() : QString::number(winner["value"].toDouble());
            const QString subject =
                firstBlood && !logNamed ? QString() : winner["subject"].toString();
            rows << QStringList{title, winner["player"]["name"].toString(),
                                winner["other"]["name"].toString(), subject, value}
                        .join('|');
        }
    }
    return rows;
}

// The window's Awards tab as the same rows.
QStringList AwardRowsOfWindow(QTableWidget* table) {
    QStringList rows;
    const auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        if (!item)
            return QString();
        const QVariant coloured = item->data(PlayerTableModel::kColouredNameRole);
        return coloured.isValid() ? coloured.toString() : item->text();
    };
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->columnSpan(row, 1) > 1) {
            rows << cell(row, 0) + (cell(row, 1) == "Nobody yet." ? "|nobody" : "|not known");
            continue;
        }
        QString value = cell(row, 4);
        if (!value.isEmpty())
            value = QString::number(QString(value).remove('+').toDouble());
        rows << QStringList{cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3), value}.join(
            '|');
    }
    return rows;
}

void Drop(QWidget* target, const QStringList& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    delete data;
}

// Every file under `folder` by its relative path.
QMap<QString, QByteArray> FolderFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadAll(path));
    }
    return files;
}

std::vector<qla::db::LogEntry> LogsIn(const QString& path) {
    std::string error;
    const auto database =
        qla::db::StatsDatabase::Open(path.toStdString(), qla::db::OpenMode::ReadOnly, error);
    const auto logs = database ? qla::db::ListLogs(*database, error) : std::nullopt;
    return logs.value_or(std::vector<qla::db::LogEntry>{});
}

// The window's database created as New... does it, then `logs` dropped and imported.
void CreateAndImport(Harness& h, const QString& database, const QStringList& logs) {
    QWidget* window = &h.window.Database();
    h.dialogs.QueuePath(database);
    Click(window, "cmdNewDatabase");
    Drop(window, logs);
    QTRY_VERIFY_WITH_TIMEOUT(!h.window.Database().Importing(), 60000);
}

// An export as the window's Export page is set for it: the page's tab, its type, a radio of the
// page to click (or none), and whether the text options dialog shows.
struct WindowExport {
    int Page = 0, Type = 0;
    const char* Option = nullptr;
    bool TextOptions = false;
};

// The window exports its selection as `choice` says into `mine`, and qla runs `export` with
// `arguments` into `theirs`: both wrote the same bytes (and more than a few).
void ExportsAsQla(Harness& h, const WindowExport& choice, const QString& mine,
                  const QString& theirs, const QStringList& arguments) {
    Control<QTabBar>(&h.window, "tabExport")->setCurrentIndex(choice.Page);
    Control<QComboBox>(&h.window, "cmbExportType")->setCurrentIndex(choice.Type);
    if (choice.Option)
        Click(&h.window, choice.Option);
    if (choice.TextOptions)
        WhenDialogShows("frmTextExport", [](QDialog* d) { Click(d, "cmdOK"); });
    h.dialogs.QueuePath(mine);
    Click(&h.window, "cmdExport");
    QVERIFY(h.dialogs.AllAnswersUsed());
    QCOMPARE(RunQla(QStringList{"export"} + arguments + QStringList{"--output", theirs}), 0);
    const QByteArray written = ReadAll(mine);
    QVERIFY(written.size() > 100);
    QVERIFY2(written == ReadAll(theirs), qPrintable(arguments.join(' ')));
}

} // namespace

class DatabaseWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void cleanupTestCase() { qla::dbtest::PostgresServer::StopIfStarted(); }

    void dropImportsOffTheWindowThreadAndCancelKeepsWholeLogs() {
        Harness h;
        const QStringList logs{GeneratedLog(*dir_, "a.log", 1), GeneratedLog(*dir_, "b.log", 2),
                               GeneratedLog(*dir_, "c.log", 3)};
        const QString database = dir_->filePath("stats.sqlite");
        h.dialogs.QueuePath(database);
        Click(&h.window.Database(), "cmdNewDatabase");
        QCOMPARE(h.window.Database().Target(), database.toStdString());

        // The import holds before its second log until the test has looked at the window.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> reached = -1;
        std::thread::id importThread;
        h.window.Database().SetLogStarting([&](int index) {
            importThread = std::this_thread::get_id();
            reached = index;
            if (index == 1)
                released.wait();
        });
        Drop(&h.window.Database(), logs);
        QVERIFY(h.window.Database().Importing());
        QTRY_COMPARE_WITH_TIMEOUT(reached.load(), 1, 60000);
        QVERIFY(importThread != std::this_thread::get_id());
        // The window's thread handles events while the import waits.
        bool handled = false;
        QTimer::singleShot(0, this, [&] { handled = true; });
        QTRY_VERIFY(handled);
        QVERIFY(h.window.Database().Importing());
        QVERIFY(Control<QPushButton>(&h.window.Database(), "cmdCancelImport")->isEnabled());
        QVERIFY(!Control<QPushButton>(&h.window.Database(), "cmdImportLogs")->isEnabled());

        Click(&h.window.Database(), "cmdCancelImport");
        release.set_value();
        QTRY_VERIFY_WITH_TIMEOUT(!h.window.Database().Importing(), 60000);

        // The first log whole, the others not at all; the database checks out.
        const auto stored = LogsIn(database);
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(stored[0].Path), logs[0]);
        QCOMPARE(stored[0].Lines, 3000);
        std::string error;
        auto opened = qla::db::StatsDatabase::Open(database.toStdString(),
                                                   qla::db::OpenMode::ReadOnly, error);
        QVERIFY(opened);
        const qla::db::CheckReport check = qla::db::CheckDatabase(*opened);
        QVERIFY(check.Error.empty());
        QVERIFY(check.Damage.empty());
        auto* list = Control<QTreeWidget>(&h.window.Database(), "lstDatabaseLogs");
        QCOMPARE(list->topLevelItemCount(), 1);
        QVERIFY(Control<QLabel>(&h.window.Database(), "lblDatabaseStatus")
                    ->text()
                    .contains(QStringLiteral("cancelled")));

        // Dropped again without Cancel, the rest comes in; the list shows every log.
        h.window.Database().SetLogStarting({});
        Drop(&h.window.Database(), logs);
        QTRY_VERIFY_WITH_TIMEOUT(!h.window.Database().Importing(), 60000);
        QCOMPARE(LogsIn(database).size(), std::size_t{3});
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("3000"));
        QVERIFY(list->topLevelItem(2)->text(3).toInt() > 1); // players

        // Forget removes the selected log from the database and the list.
        list->topLevelItem(0)->setSelected(true);
        h.dialogs.QueueButton(QMessageBox::Yes);
        Click(&h.window.Database(), "cmdForgetLogs");
        QCOMPARE(LogsIn(database).size(), std::size_t{2});
        QCOMPARE(list->topLevelItemCount(), 2);

        // Import logs... brings the forgotten log back, as a new log.
        h.dialogs.QueuePath(logs[0]);
        Click(&h.window.Database(), "cmdImportLogs");
        QTRY_VERIFY_WITH_TIMEOUT(!h.window.Database().Importing(), 60000);
        QVERIFY(h.dialogs.AllAnswersUsed());
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(QString::fromStdString(LogsIn(database).back().Path), logs[0]);
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("4"));
    }

    // The selection read by the Analyze page and written by the Export page is what qla export
    // --db writes of the same logs, byte for byte.
    void selectionExportsWhatQlaWritesOfTheDatabase() {
        Harness h;
        const QStringList logs{GeneratedLog(*dir_, "a.log", 11), GeneratedLog(*dir_, "b.log", 12),
                               GeneratedLog(*dir_, "c.log", 13)};
        const QString database = dir_->filePath("stats.sqlite");
        CreateAndImport(h, database, logs);
        auto* list = Control<QTreeWidget>(&h.window.Database(), "lstDatabaseLogs");
        QCOMPARE(list->topLevelItemCount(), 3);
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        Click(&h.window.Database(), "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        const int players = Control<QListWidget>(&h.window, "lstNames")->count();
        QVERIFY(players > 1);
        QCOMPARE(Control<QAbstractItemView>(&h.window, "tblPlayers")->model()->rowCount(), players);
        QVERIFY(Control<QLineEdit>(&h.window, "txtKills")->text().toInt() > 0);
        // The table comes before the chats and other lines: only views that show them read them.
        // (each list starts with the store's empty entry 0)
        QVERIFY(h.store.VoiceChats.size() == 1 && h.store.UnknownLines.size() == 1);
        QVERIFY(h.Text("txtVoiceChats").toInt() > 0);
        const QString title = h.Text("txtServerName");

        struct Case {
            WindowExport Choice;
            const char* Extension;
            QStringList Qla;
        };
        const std::vector<Case> cases{
            {{0, 1, nullptr, true}, ".txt", {"--view", "standard", "--format", "text"}},
            {{0, 0}, ".html", {"--view", "standard", "--format", "html"}},
            {{5, 0, "optOther(0)"}, ".html", {"--view", "junk", "--format", "html"}},
            {{3, 0}, ".html", {"--view", "voice", "--format", "html"}},
        };
        int n = 0;
        for (const Case& c : cases) {
            const QString mine = dir_->filePath(QStringLiteral("window%1").arg(n) + c.Extension);
            const QString theirs = dir_->filePath(QStringLiteral("qla%1").arg(n++));
            ExportsAsQla(h, c.Choice, mine, theirs,
                         QStringList{"--db", database, "--log", "1,3", "--title", title} + c.Qla);
            if (QTest::currentTestFailed())
                return;
            // The chats and other lines are streamed from the database as they are written:
            // the store never holds them.
            QVERIFY(h.store.VoiceChats.size() == 1 && h.store.UnknownLines.size() == 1);
        }

        // The statistics site of the selection: the files qla writes of the same logs.
        qputenv("SOURCE_DATE_EPOCH", "1700000000"); // both say when they were made
        const QString site = dir_->filePath("site-window");
        const QString reference = dir_->filePath("site-qla");
        QVERIFY(QDir().mkpath(site));
        Control<QTabBar>(&h.window, "tabExport")->setCurrentIndex(5);
        Control<QComboBox>(&h.window, "cmbExportType")->setCurrentIndex(0);
        Click(&h.window, "optOther(2)");
        h.dialogs.QueuePath(site);
        Click(&h.window, "cmdExport");
        QVERIFY(h.dialogs.AllAnswersUsed());
        QCOMPARE(RunQla({"export", "--db", database, "--log", "1,3", "--title", title, "--output",
                         reference, "--view", "dashboard", "--format", "html"}),
                 0);
        qunsetenv("SOURCE_DATE_EPOCH");
        const QMap<QString, QByteArray> written = FolderFiles(site);
        QVERIFY(written.size() > 5);
        QCOMPARE(written.keys(), FolderFiles(reference).keys());
        QVERIFY(written == FolderFiles(reference));
        QVERIFY(written.value(QStringLiteral("data.json")).contains("\"stats.sqlite\""));
        QVERIFY(h.store.VoiceChats.size() == 1 && h.store.TextChats.size() == 1 &&
                h.store.UnknownLines.size() == 1);

        // A date range too: the logs' dates lie in one day, so that day selects all three.
        list->clearSelection();
        const QString day =
            QString::fromStdString(LogsIn(database)[0].DateKey.value_or("")).left(10);
        QVERIFY(!day.isEmpty());
        Control<QLineEdit>(&h.window.Database(), "txtSince")->setText(day);
        Control<QLineEdit>(&h.window.Database(), "txtUntil")->setText(day);
        Click(&h.window.Database(), "cmdShowSelection");
        ExportsAsQla(h, {0, 1, nullptr, true}, dir_->filePath("range-window.txt"),
                     dir_->filePath("range-qla.txt"),
                     {"--db", database, "--since", day, "--until", day, "--title", title, "--view",
                      "standard", "--format", "text"});
    }

    // The rows streamed at an export must belong to the selection the window shows: once the
    // database holds more (here a log imported by qla since), the selection is read again, with
    // its texts, and the export is what qla writes of the database now. Merged over time, the
    // chats go by their holdings and are read into the store too.
    void aDatabaseChangedSinceItsSelectionIsReadAgainForTheExport() {
        Harness h;
        const QString database = dir_->filePath("changing.sqlite");
        CreateAndImport(h, database,
                        {GeneratedLog(*dir_, "x1.log", 61), GeneratedLog(*dir_, "x2.log", 62)});
        Click(&h.window.Database(), "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        const int killsBefore = h.Text("txtKills").toInt();
        QCOMPARE(RunQla({"import", GeneratedLog(*dir_, "x3.log", 63), "--db", database}), 0);

        ExportsAsQla(h, {5, 0, "optOther(0)"}, dir_->filePath("changed-window.html"),
                     dir_->filePath("changed-qla.html"),
                     {"--db", database, "--title", h.Text("txtServerName"), "--view", "junk",
                      "--format", "html"});
        QVERIFY(h.store.UnknownLines.size() > 1);
        QVERIFY(h.Text("txtKills").toInt() > killsBefore); // the window shows the new log too

        Control<QComboBox>(&h.window, "cmbMergePlayers")->setCurrentIndex(2);
        Click(&h.window.Database(), "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        QCOMPARE(h.store.UnknownLines.size(), 1u);
        ExportsAsQla(h, {3, 0}, dir_->filePath("persons-window.html"),
                     dir_->filePath("persons-qla.html"),
                     {"--db", database, "--merge-players", "--title", h.Text("txtServerName"),
                      "--view", "voice", "--format", "html"});
        QVERIFY(h.store.VoiceChats.size() > 1);
    }

    // A player the database hides is in no list of its selection, and the selection's exports
    // are those qla writes of the database, which hides him too; a log opened afterwards hides
    // nobody.
    void aHiddenPlayerIsLeftOutOfTheSelection() {
        Harness h;
        const QStringList logs{GeneratedLog(*dir_, "h1.log", 41, 800),
                               GeneratedLog(*dir_, "h2.log", 42, 800)};
        auto* names = Control<QListWidget>(&h.window, "lstNames");
        const auto listed = [&] {
            QStringList shown;
            for (int i = 0; i < names->count(); ++i)
                shown << names->item(i)->text();
            return shown;
        };
        const auto analyseLog = [&] {
            OpenLogOfArguments(h.window, {QStringLiteral("analyzer"), logs[0]});
            Click(&h.window, "cmdStart");
            QTRY_VERIFY(names->count() > 2);
        };
        analyseLog();
        const QString hidden = names->item(1)->text();

        const QString database = dir_->filePath("hidden.sqlite");
        CreateAndImport(h, database, logs);
        QCOMPARE(RunQla({"hide", "--db", database, hidden}), 0);
        Click(&h.window.Database(), "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        QVERIFY(names->count() > 2);
        QVERIFY2(!listed().contains(hidden), qPrintable(listed().join(", ")));
        QVERIFY(!listed().contains(QStringLiteral("a hidden player")));
        const QString mine = dir_->filePath("hidden-window.txt");
        ExportsAsQla(h, {0, 1, nullptr, true}, mine, dir_->filePath("hidden-qla.txt"),
                     {"--db", database, "--title", h.Text("txtServerName"), "--view", "standard",
                      "--format", "text"});
        QVERIFY(!ReadAll(mine).contains(hidden.toUtf8()));

        analyseLog(); // a log read directly hides nobody
        QVERIFY2(listed().contains(hidden), qPrintable(listed().join(", ")));
    }

    // On a database's selection the joins go to the database's own aliases, and the merged
    // players are those qla merges with them; a log opened afterwards uses the aliases file.
    void joinsOnADatabaseGoToItsAliasesAndMergeAsQlaDoes() {
        Harness h;
        const QString database = dir_->filePath("aliases.sqlite");
        CreateAndImport(
            h, database,
            {GeneratedLog(*dir_, "a.log", 31, 800), GeneratedLog(*dir_, "b.log", 32, 800)});
        auto* list = Control<QTreeWidget>(&h.window.Database(), "lstDatabaseLogs");
        QCOMPARE(list->topLevelItemCount(), 2);
        Click(&h.window.Database(), "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        Control<QComboBox>(&h.window, "cmbMergePlayers")->setCurrentIndex(1); // names only
        QCOMPARE(Control<QLabel>(&h.window, "lblAliasesFile")->text(),
                 QStringLiteral("The database's aliases"));
        QVERIFY(!Control<QPushButton>(&h.window, "cmdAliasesFile")->isEnabled());

        auto* names = Control<QListWidget>(&h.window, "lstNames");
        const int before = names->count();
        QVERIFY(before > 2);
        const QString first = names->item(0)->text(), second = names->item(1)->text();
        names->clearSelection();
        names->item(0)->setSelected(true);
        names->item(1)->setSelected(true);
        const auto dialogsBefore = h.dialogs.shown.size();
        Click(&h.window, "cmdJoinPlayers");
        QCOMPARE(h.dialogs.shown.size(), dialogsBefore); // no file to choose, nothing refused
        QTRY_COMPARE(names->count(), before - 1);

        // qla sees the join in the database and merges as the window does.
        QProcess listed;
        listed.start(QStringLiteral(QLA_BINARY), {"alias", "list", "--db", database});
        QVERIFY(listed.waitForFinished(60000));
        const QString aliases = QString::fromUtf8(listed.readAllStandardOutput());
        QVERIFY2(aliases.contains(first) && aliases.contains(second), qPrintable(aliases));
        ExportsAsQla(h, {0, 1, nullptr, true}, dir_->filePath("merged-window.txt"),
                     dir_->filePath("merged-qla.txt"),
                     {"--db", database, "--merge-players=names", "--title", h.Text("txtServerName"),
                      "--view", "standard", "--format", "text"});

        // A log opened on the first page goes back to the aliases file (none chosen here).
        OpenLogOfArguments(h.window, {QStringLiteral("analyzer"), dir_->filePath("a.log")});
        QCOMPARE(Control<QLabel>(&h.window, "lblAliasesFile")->text(),
                 QStringLiteral("No aliases file"));
        QVERIFY(Control<QPushButton>(&h.window, "cmdAliasesFile")->isEnabled());
    }

    void databaseOnTheCommandLineOpensAsDatabaseAndIsRemembered() {
        const QString database = dir_->filePath("stats.sqlite");
        const QString log = GeneratedLog(*dir_, "a.log", 21, 500);
        const QString settingsFile = dir_->filePath("window.conf");
        {
            Harness h;
            QSettings settings(settingsFile, QSettings::IniFormat);
            h.window.RememberIn(settings);
            CreateAndImport(h, database, {log});
        }
        {
            // The next window opens it again; its settings hold no password.
            Harness h;
            QSettings settings(settingsFile, QSettings::IniFormat);
            h.window.RememberIn(settings);
            QCOMPARE(h.window.Database().Target(), database.toStdString());
            QCOMPARE(
                Control<QTreeWidget>(&h.window.Database(), "lstDatabaseLogs")->topLevelItemCount(),
                1);
        }
        {
            // Given on the command line: the database window, not the log pages.
            Harness h;
            OpenLogOfArguments(h.window, {QStringLiteral("analyzer"), database});
            QCOMPARE(h.window.Database().Target(), database.toStdString());
            QVERIFY(h.window.Database().isVisible());
            QVERIFY(!h.store.LogFileLoaded);
            // A log still opens as a log.
            OpenLogOfArguments(h.window, {QStringLiteral("analyzer"), log});
            QVERIFY(h.store.LogFileLoaded);
        }
    }

    // A PostgreSQL database by its connection text: its tables made on Connect, logs imported
    // and listed, and the text remembered. One carrying a password is refused and never kept.
    // The Awards tab tells the awards qla awards tells, of a log read alone and of a database's
    // logs, whose streaks and first bloods come from the order of the kills stored beside them.
    void theAwardsTabTellsWhatQlaAwardsTells() {
        Harness h;
        const QStringList logs{GeneratedLog(*dir_, "w1.log", 51),
                               GeneratedLog(*dir_, "w2.log", 52)};
        auto* awards = Control<QTableWidget>(&h.window, "tblAwards");
        auto* note = Control<QLabel>(&h.window, "lblAwardsNote");
        const auto shown = [&] { return note->text().startsWith("Over everything"); };
        // The awards are worked out when the tab is on screen.
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        Control<QTabBar>(&h.window, "tabMain")->setCurrentIndex(1);
        Control<QTabWidget>(&h.window, "tabResults")->setCurrentIndex(1);
        QVERIFY(!shown());

        OpenLogOfArguments(h.window, {QStringLiteral("analyzer"), logs[0]});
        Click(&h.window, "cmdStart");
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
        const QStringList ofLog = AwardRowsOfWindow(awards);
        QCOMPARE(ofLog, AwardRowsOfQla(QlaOutput({"awards", logs[0], "--format", "json",
                                                  "--recognition", "classic"}),
                                       false));
        QVERIFY(ofLog.size() > 10);
        QVERIFY(!ofLog.join('\n').contains("not known"));
        QVERIFY(Control<QTableWidget>(&h.window, "tblRecords")->rowCount() >= 4);

        const QString database = dir_->filePath("awards.sqlite");
        CreateAndImport(h, database, logs);
        Click(&h.window.Database(), "cmdShowSelection");
        // The selection is read without the order of the kills; the tab reads it again with it.
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
        QStringList ofDatabase = AwardRowsOfWindow(awards);
        // Both logs' first bloods, each named by its log as the site names it (qla awards names
        // them "log 1" and "log 2").
        QStringList logsNamed;
        for (QString& row : ofDatabase)
            if (row.startsWith("First blood|")) {
                QStringList cells = row.split('|');
                logsNamed << cells[3];
                cells[3].clear();
                row = cells.join('|');
            }
        QCOMPARE(logsNamed.size(), 2);
        QVERIFY(!logsNamed[0].isEmpty() && logsNamed[0] != logsNamed[1]);
        QCOMPARE(
            ofDatabase,
            AwardRowsOfQla(QlaOutput({"awards", "--db", database, "--format", "json"}), false));
        QVERIFY(!ofDatabase.join('\n').contains("not known"));
        QVERIFY(ofDatabase != ofLog);
    }

    void postgresDatabaseByConnectionText() {
        auto& server = qla::dbtest::PostgresServer::Shared();
        if (!server.Error().empty())
            QSKIP(server.Error().c_str());
        std::string error;
        const std::string connection = server.NewDatabase(error);
        QVERIFY2(!connection.empty(), error.c_str());
        const QString settingsFile = dir_->filePath("window.conf");
        Harness h;
        QSettings settings(settingsFile, QSettings::IniFormat);
        h.window.RememberIn(settings);
        QWidget* window = &h.window.Database();

        Control<QLineEdit>(window, "txtDatabase")
            ->setText(QStringLiteral("postgresql://ann:secret@localhost/stats"));
        h.dialogs.QueueButton(QMessageBox::Ok);
        Click(window, "cmdConnectDatabase");
        QCOMPARE(h.dialogs.shown.size(), 1);
        QVERIFY2(h.dialogs.shown[0].Text.contains(QStringLiteral("password")),
                 qPrintable(h.dialogs.shown[0].Text));
        QVERIFY(h.window.Database().Target().empty());
        settings.sync();
        QVERIFY(!ReadAll(settingsFile).contains("secret"));

        Control<QLineEdit>(window, "txtDatabase")->setText(QString::fromStdString(connection));
        Click(window, "cmdConnectDatabase");
        QCOMPARE(h.window.Database().Target(), connection);
        Drop(window,
             {GeneratedLog(*dir_, "a.log", 31, 800), GeneratedLog(*dir_, "b.log", 32, 800)});
        QTRY_VERIFY_WITH_TIMEOUT(!h.window.Database().Importing(), 60000);
        auto* list = Control<QTreeWidget>(window, "lstDatabaseLogs");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("800"));
        QCOMPARE(server.Sql(connection, "SELECT count(*) FROM logs", error), std::string("2\n"));

        // The selection reads from the server too: the player table lists its players.
        Click(window, "cmdShowSelection");
        QTRY_VERIFY(Control<QPushButton>(&h.window, "cmdExport")->isEnabled());
        QVERIFY(Control<QListWidget>(&h.window, "lstNames")->count() > 1);
        QCOMPARE(h.window.Database().RememberedDatabase(), QString::fromStdString(connection));

        // Its text chat streamed from the server: what qla writes of it, none of it held.
        ExportsAsQla(h, {4, 0}, dir_->filePath("server-window.html"),
                     dir_->filePath("server-qla.html"),
                     {"--db", QString::fromStdString(connection), "--title",
                      h.Text("txtServerName"), "--view", "text", "--format", "html"});
        QCOMPARE(h.store.TextChats.size(), 1u);
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(DatabaseWindowTest)
#include "database_window_test.moc"
