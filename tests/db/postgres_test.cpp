// What is particular to a PostgreSQL database: how --db names it, that no password is taken from
// the command line, and a server that goes away in the middle of an import.
#include "db/database_target.h"
#include "db_test_support.h"
#include "postgres_server.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <thread>
#include <unistd.h>

namespace qla::dbtest {
namespace {

using db::Engine;

std::map<std::string, std::string> Parameters(const std::string& text) {
    std::string error;
    const auto target = db::ParseDatabaseTarget(text, error);
    EXPECT_TRUE(target) << text << ": " << error;
    if (!target)
        return {};
    EXPECT_EQ(target->Kind, Engine::PostgreSQL) << text;
    return target->Parameters;
}

TEST(DatabaseTarget, UrlsAndKeyValuePairsNameAServer) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(Parameters("postgresql://qla@db.example.org/stats"),
              (Map{{"host", "db.example.org"}, {"user", "qla"}, {"dbname", "stats"}}));
    EXPECT_EQ(Parameters("postgres://db:5433/stats?sslmode=require&application_name=a%20b"),
              (Map{{"host", "db"},
                   {"port", "5433"},
                   {"dbname", "stats"},
                   {"sslmode", "require"},
                   {"application_name", "a b"}}));
    EXPECT_EQ(Parameters("postgresql://u@%2Frun%2Fpostgresql/s"),
              (Map{{"host", "/run/postgresql"}, {"user", "u"}, {"dbname", "s"}}));
    EXPECT_EQ(Parameters("postgresql://[::1]:6000/s"),
              (Map{{"host", "::1"}, {"port", "6000"}, {"dbname", "s"}}));
    EXPECT_EQ(Parameters("host=/tmp/pg dbname=stats  user='clan admin' options='-c x=\\'y\\''"),
              (Map{{"host", "/tmp/pg"},
                   {"dbname", "stats"},
                   {"user", "clan admin"},
                   {"options", "-c x='y'"}}));

    std::string error;
    for (const char* file : {"stats.db", "./host=x.db", "/var/lib/qla/stats.db", "Stats=1.db"}) {
        const auto target = db::ParseDatabaseTarget(file, error);
        ASSERT_TRUE(target) << file;
        EXPECT_EQ(target->Kind, Engine::SQLite) << file;
        EXPECT_EQ(target->Text, file);
    }
    for (const char* refused :
         {"postgresql://qla:secret@db/stats", "host=db password=secret dbname=stats",
          "postgresql://db/stats?password=secret", "host=db sslpassword=x"}) {
        error.clear();
        EXPECT_FALSE(db::ParseDatabaseTarget(refused, error)) << refused;
        EXPECT_NE(error.find("must not hold a password"), std::string::npos) << error;
    }
    for (const char* broken : {"host=db colour=blue", "postgresql://db:port/stats",
                               "host='unclosed", "postgresql://[::1/stats"}) {
        error.clear();
        EXPECT_FALSE(db::ParseDatabaseTarget(broken, error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

// A password on the command line is a usage error of every command that takes --db, refused
// before anything connects.
TEST(DatabaseTarget, EveryCommandRefusesAPassword) {
    const QString withPassword = "postgresql://qla:secret@localhost/stats";
    const QStringList commands[] = {{"import", "x.log"}, {"logs"},          {"forget", "1"},
                                    {"analyze"},         {"players"},       {"player", "Bob"},
                                    {"alias", "list"},   {"watch", "x.log"}};
    for (QStringList command : commands) {
        command << "--db" << withPassword;
        const QlaRun run = Qla(command);
        EXPECT_EQ(run.status, 2) << command.join(' ').toStdString() << ": " << run.err;
        EXPECT_NE(run.err.find("must not hold a password"), std::string::npos) << run.err;
    }
}

// The server ends the importing session while the import holds the write lock: qla says so and
// fails, and the database holds exactly what it held before; the next import completes it.
TEST(PostgresServerGone, ImportCutOffByTheServerStoresNothing) {
    TempFolder folder;
    const QString database = NewDatabase(dbtest::Engine::PostgreSQL, folder);
    PostgresServer& server = PostgresServer::Shared();
    const std::string first = GeneratedLog(false, false, true, 2000, 61);
    const std::string more = GeneratedLog(false, false, true, 300000, 62).substr(100);
    const std::string log = folder.Path("server.log");
    WriteFile(log, first);
    ASSERT_EQ(Qla({"import", QString::fromStdString(log), "--db", database}).status, 0);
    const std::string before = Qla({"analyze", "--db", database}).out;
    AppendFile(log, more.substr(more.find('\n') + 1));

    QProcess import;
    import.start(QStringLiteral(QLA_BINARY),
                 {"import", QString::fromStdString(log), "--db", database, "--quiet"});
    ASSERT_TRUE(import.waitForStarted());
    // The session that holds qla's advisory lock is inside the import's transaction.
    std::string error, cut;
    for (int attempt = 0; attempt < 400 && cut.find('t') == std::string::npos; ++attempt) {
        cut = server.Sql(database.toStdString(),
                         "SELECT pg_terminate_backend(pid) FROM pg_locks"
                         " WHERE locktype = 'advisory' AND granted AND database ="
                         " (SELECT oid FROM pg_database WHERE datname = current_database())",
                         error);
        ASSERT_EQ(error, "");
        if (import.state() == QProcess::NotRunning)
            break;
    }
    ASSERT_TRUE(import.waitForFinished(60000));
    ASSERT_NE(cut.find('t'), std::string::npos) << "the import ended before it could be cut off";
    EXPECT_EQ(import.exitCode(), 1);
    const std::string message = import.readAllStandardError().toStdString();
    EXPECT_NE(message.find("the connection to the database server was lost"), std::string::npos)
        << message;
    EXPECT_EQ(Qla({"analyze", "--db", database}).out, before);

    ASSERT_EQ(Qla({"import", QString::fromStdString(log), "--db", database}).status, 0);
    WriteFile(folder.Path("expected.log"), ReadFile(log));
    EXPECT_EQ(Qla({"analyze", "--db", database}).out,
              Qla(QStringList{"analyze", folder.QPath("expected.log")} << kNewDatabaseReading).out);
}

// A role that may connect but not read the tables is told so in one line of qla's own; nothing
// of the driver's or the server's own reaches standard error beside it.
TEST(PostgresRights, ARoleWithoutRightsIsToldWhatItLacks) {
    TempFolder folder;
    const QString database = NewDatabase(dbtest::Engine::PostgreSQL, folder);
    WriteFile(folder.Path("a.log"), GeneratedLog(false, false, true, 200, 3));
    ASSERT_EQ(Qla({"import", folder.QPath("a.log"), "--db", database}).status, 0);
    PostgresServer& server = PostgresServer::Shared();
    std::string error;
    const std::string name = database.section(QLatin1Char(' '), 1, 1).mid(7).toStdString();
    // Roles belong to the whole server, which other test programs may share: one of its own.
    const std::string reader = "reader_without_rights_" + std::to_string(::getpid());
    server.Sql(name, "CREATE ROLE " + reader + " LOGIN", error);
    ASSERT_EQ(error, "");
    QString weak = database;
    weak.replace(QRegularExpression(QStringLiteral("user=\\S+")),
                 QString::fromStdString("user=" + reader));
    const auto run = [&](const QStringList& arguments) {
        QProcess qla;
        qla.start(QStringLiteral(QLA_BINARY), arguments);
        EXPECT_TRUE(qla.waitForFinished(60000));
        EXPECT_EQ(qla.exitCode(), 1) << arguments.join(' ').toStdString();
        return qla.readAllStandardError().toStdString();
    };
    const std::string lacking = "qla: cannot read the database " + weak.toStdString() +
                                ": permission denied for table qla_meta\n";
    EXPECT_EQ(run({"analyze", "--db", weak}), lacking);
    EXPECT_EQ(run({"check", "--db", weak}), lacking);
    // Allowed the version row but not the logs: a failed statement inside a transaction.
    server.Sql(name, "GRANT SELECT ON qla_meta TO " + reader, error);
    const std::string logs = ": permission denied for table logs\n";
    EXPECT_EQ(run({"analyze", "--db", weak}),
              "qla: cannot read the logs of " + weak.toStdString() + logs);
    EXPECT_EQ(run({"import", folder.QPath("a.log"), "--db", weak}),
              "qla: cannot read the logs of " + weak.toStdString() + logs);
}

} // namespace
} // namespace qla::dbtest
