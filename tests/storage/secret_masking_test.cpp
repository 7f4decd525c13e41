#include <gtest/gtest.h>

#include "storage/secret_masking.h"

namespace {

using storage::maskSecrets;

TEST(SecretMasking, HidesEveryValueThatMayBeAPasswordAndKeepsWhereTheDataIs) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("postgresql://desk:s3cret@db1/billing"),
         QStringLiteral("postgresql://desk:***@db1/billing")},
        // One slash short; a password holding / and @.
        {QStringLiteral("postgresql:/desk:s3cret@db1/billing"),
         QStringLiteral("postgresql:/desk:***@db1/billing")},
        {QStringLiteral("postgresql://desk:s3/cr@et@db1,db2:5433/billing?sslmode=require&"
                        "passwrd=s3cret&application_name=desk1"),
         QStringLiteral("postgresql://desk:***@db1,db2:5433/billing?sslmode=require&passwrd=***&"
                        "application_name=desk1")},
        {QStringLiteral("postgresql://db1/billing?p%61ssword=s3cret&s3cret"),
         QStringLiteral("postgresql://db1/billing?p%61ssword=***&***")},
        // libpq's key=value form: quotes, spaces around =, and an address as the dbname.
        {QStringLiteral("host=db1 user=desk password='s3 cret\\'s' sslmode=require"),
         QStringLiteral("host=db1 user=desk password=*** sslmode=require")},
        {QStringLiteral("host = db1 passwrd = s3cret"), QStringLiteral("host = db1 passwrd = ***")},
        {QStringLiteral("dbname=postgresql://desk:s3cret@db1/billing"),
         QStringLiteral("dbname=postgresql://desk:***@db1/billing")},
        {QStringLiteral("database postgresql://desk:s3cret@db1/billing"),
         QStringLiteral("database postgresql://desk:***@db1/billing")},
        // Nothing to hide.
        {QStringLiteral("postgresql://[::1]:5432/billing?connect_timeout=5"),
         QStringLiteral("postgresql://[::1]:5432/billing?connect_timeout=5")},
        {QStringLiteral("/srv/账目 2026/billing=1.sqlite"),
         QStringLiteral("/srv/账目 2026/billing=1.sqlite")},
    };
    for (const auto& [text, shown] : cases) {
        const storage::MaskedText masked = maskSecrets(text);
        EXPECT_EQ(masked.text, shown) << text.toStdString();
        for (const QString& hidden : masked.hidden) {
            EXPECT_TRUE(text.contains(hidden)) << hidden.toStdString();
        }
    }
    EXPECT_EQ(maskSecrets(QStringLiteral("postgresql://desk:s3cret@db1/billing?passwrd=x")).hidden,
              (QStringList{QStringLiteral("s3cret"), QStringLiteral("x")}));
}

}  // namespace
