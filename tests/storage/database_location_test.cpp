#include "storage/database_location.h"

#include <gtest/gtest.h>

namespace {

using storage::DatabaseLocation;
using storage::readDatabaseLocation;

struct Accepted {
    QString value;
    DatabaseLocation::Engine engine;
    QString description;
};

TEST(DatabaseLocation, TellsFilesFromServersAndDescribesTheServer) {
    using Engine = DatabaseLocation::Engine;
    const Accepted cases[] = {
        {QStringLiteral("/var/lib/491MX/billing.sqlite"), Engine::SqliteFile,
         QStringLiteral("/var/lib/491MX/billing.sqlite")},
        {QStringLiteral("收费 数据/billing's.sqlite"), Engine::SqliteFile,
         QStringLiteral("收费 数据/billing's.sqlite")},
        {QStringLiteral("C:\\收费\\billing.sqlite"), Engine::SqliteFile,
         QStringLiteral("C:\\收费\\billing.sqlite")},
        {QStringLiteral("postgresql://cashier@db1:5433/billing"), Engine::PostgresServer,
         QStringLiteral("cashier@db1:5433/billing")},
        {QStringLiteral("postgres:///billing?host=/run/postgresql&port=5432"),
         Engine::PostgresServer, QStringLiteral("/run/postgresql:5432/billing")},
        {QStringLiteral("postgresql:///%E6%94%B6%E8%B4%B9"), Engine::PostgresServer,
         QStringLiteral("本机/收费")},
        // Quotes, spaces and Chinese text are names like any other, for the server to judge.
        {QStringLiteral("postgresql://db1/收费 库'\";--"), Engine::PostgresServer,
         QStringLiteral("db1/收费 库'\";--")},
        {QStringLiteral("postgresql:///billing?service=ward"), Engine::PostgresServer,
         QStringLiteral("服务 ward/billing")},
        {QStringLiteral("postgresql://"), Engine::PostgresServer, QStringLiteral("本机")},
        // libpq's other form.
        {QStringLiteral("host=db1 dbname=billing user=desk"), Engine::PostgresServer,
         QStringLiteral("desk@db1/billing")},
        {QStringLiteral(" host = /run/postgresql port=5433 dbname='收费 库' "),
         Engine::PostgresServer, QStringLiteral("/run/postgresql:5433/收费 库")},
        {QStringLiteral("service=ward"), Engine::PostgresServer, QStringLiteral("服务 ward")},
    };
    for (const Accepted& accepted : cases) {
        SCOPED_TRACE(accepted.value.toStdString());
        QString error;
        const std::optional<DatabaseLocation> location =
            readDatabaseLocation(accepted.value, &error);
        ASSERT_TRUE(location.has_value()) << error.toStdString();
        EXPECT_EQ(location->engine, accepted.engine);
        EXPECT_EQ(location->value, accepted.value);
        EXPECT_EQ(location->description, accepted.description);
    }
}

struct Refused {
    QString value;
    QString messagePart;
};

const QString kRightForms = QStringLiteral(
    "写法不对：服务器地址应写成 postgresql://db1/billing?user=desk，或 host=db1 dbname=billing "
    "user=desk；");

TEST(DatabaseLocation, RefusesWhatNamesNeitherAndNeverRepeatsAPassword) {
    const Refused cases[] = {
        {QString(), QStringLiteral("没有指定数据库")},
        {QStringLiteral("  "), QStringLiteral("没有指定数据库")},
        {QStringLiteral("postgresql://clerk:s3cret@db1/billing"),
         QStringLiteral("数据库服务器的地址里不能写密码：密码只能放在 "
                        "~/.pgpass、PGPASSWORD 环境变量或服务文件中。")},
        // Found by fuzzing: the host may repeat the password.
        {QStringLiteral("postgres://big:s3cret@dql://big:s3cret@dbserver/billing"),
         QStringLiteral("不能写密码")},
        {QStringLiteral("postgresql://db1/billing?p%61ssword=s3cret"),
         QStringLiteral("不能写密码")},
        // An empty password= parameter hides the written one from libpq, not from the file.
        {QStringLiteral("postgres://:s3cret@db1/billing?password="), QStringLiteral("不能写密码")},
        // libpq's own message would quote the password here.
        {QStringLiteral("postgresql://clerk:s3cret%zz@db1/billing"),
         QStringLiteral("似乎写了密码")},
        {QStringLiteral("postgresql://db1/billing?colour=red"),
         QStringLiteral("数据库服务器地址“postgresql://db1/billing?colour=***”无法识别："
                        "invalid URI query parameter: \"colour\"。")},
        // A misspelt key's value may be the password.
        {QStringLiteral("postgresql://desk@db1/billing?passwrd=s3cret"),
         QStringLiteral("“postgresql://desk@db1/billing?passwrd=***”无法识别：invalid URI")},
        {QStringLiteral("postgresql://db1/billing?passwrd=s3cret%zz"),
         QStringLiteral("数据库服务器地址“postgresql://db1/billing?passwrd=***”无法识别。")},
        {QStringLiteral("postgresql://[::1/billing"), QStringLiteral("无法识别")},
        {QStringLiteral("postgresql://db1:abc/billing"), QStringLiteral("端口")},
        {QStringLiteral("postgresql://db1:5432,db2:70000/billing"), QStringLiteral("端口")},
        // Typed almost right, these would otherwise quietly become new SQLite files.
        {QStringLiteral("Postgresql://db1/billing"), QStringLiteral("不认识以“Postgresql://”")},
        {QStringLiteral("mysql://db1/billing"), QStringLiteral("不认识以“mysql://”")},
        {QStringLiteral(" postgresql://db1/billing"), QStringLiteral("前后不能有空格")},
        {QStringLiteral("postgresql://db1/billing\r"), QStringLiteral("控制字符")},
        {QStringLiteral("host=db1 dbname=billing password=s3cret"), QStringLiteral("不能写密码")},
        {QStringLiteral("host=db1 dbnmae=billing"),
         QStringLiteral("无法识别：invalid connection option \"dbnmae\"。应写成 ")},
        {QStringLiteral("host=db1 passwd=s3cret"), QStringLiteral("\"passwd\"")},
        {QStringLiteral("postgresql:/db1/billing"), kRightForms},
        {QStringLiteral("PostgreSQL:db1/billing"), kRightForms},
        {QStringLiteral("db1:5432/billing"), kRightForms},
        {QStringLiteral("billing\0.sqlite"), QStringLiteral("控制字符")},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.value.toStdString());
        QString error;
        EXPECT_FALSE(readDatabaseLocation(refused.value, &error).has_value());
        EXPECT_TRUE(error.contains(refused.messagePart)) << error.toStdString();
        EXPECT_TRUE(error.endsWith(u'。')) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret"))) << error.toStdString();
    }
}

}  // namespace
