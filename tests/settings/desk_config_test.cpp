#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/desk_config.h"
#include "support/qt_printers.h"

namespace printing {
inline void PrintTo(const PrintSettings& settings, std::ostream* os) {
    *os << '{';
    for (const SettingEntry& entry : printSettingEntries(settings)) {
        *os << entry.key.toStdString() << '=' << entry.value.toStdString() << ' ';
    }
    *os << '}';
}
}  // namespace printing

namespace {

using printing::PrintSettings;

TEST(DeskConfig, ReadsWhatItUnderstandsAndNamesEveryLineItIgnored) {
    const QByteArray content =
        "\xEF\xBB\xBF# written by hand\r\n"
        "database = postgresql://desk@server/billing \r\n"
        "printer=前台 HP\r\n"
        "offset=12，-8\r\n"
        "form-area=0,0,0,2970\r\n"
        "ofset=1,2\r\n"
        "just some words\r\n"
        "form=/old/form.png\r\n"
        "form=/srv/空白票据.pdf\r\n"
        "\r\n"
        "offset=abc\r\n"
        "printer=\xB4\xF2\xD3\xA1\xBB\xFA\r\n";  // GBK, as a Chinese Notepad saves it

    const settings::DeskConfig config = settings::parseDeskConfig(content);

    EXPECT_EQ(config.database, QStringLiteral("postgresql://desk@server/billing"));
    PrintSettings expected;
    expected.printerName = QStringLiteral("前台 HP");
    expected.offset = {12, -8};
    expected.formPicture = QStringLiteral("/srv/空白票据.pdf");
    EXPECT_EQ(config.printing, expected);
    ASSERT_EQ(config.warnings.size(), 6) << config.warnings.join(u'\n').toStdString();
    const QStringList named{u"第5行“form-area=0,0,0,2970”"_qs, u"第6行“ofset=…”"_qs,
                            u"第7行“just some words”"_qs,      u"第8行“form=/old/form.png”"_qs,
                            u"第11行“offset=abc”"_qs,          u"第12行不是 UTF-8"_qs};
    for (int warning = 0; warning < named.size(); ++warning) {
        EXPECT_TRUE(config.warnings[warning].startsWith(named[warning]))
            << config.warnings[warning].toStdString();
    }
    EXPECT_TRUE(config.warnings[4].contains(QStringLiteral("两个整数")));
}

// The warnings are shown in a message box at start, where anyone passing may read them.
TEST(DeskConfig, WarningsNeverQuoteAPassword) {
    const QByteArray content =
        "database=postgresql://desk:s3cret@db1/billing\n"
        "database = postgresql://desk@db2/billing?passwrd=s3cret\n"
        "databse=postgresql://desk:s3cret@db1/billing\n"
        "postgresql://desk:s3cret@db1/billing\n"
        "database host=db1 password=s3cret\n"
        "password=s3cret\n";

    const settings::DeskConfig config = settings::parseDeskConfig(content);

    EXPECT_EQ(config.database, QStringLiteral("postgresql://desk@db2/billing?passwrd=s3cret"));
    const QStringList named{u"第1行“database=postgresql://desk:***@db1/billi…”"_qs,
                            u"第3行“databse=…”"_qs, u"第4行“postgresql://desk:***@db1/billing”"_qs,
                            u"第5行“database host=…”"_qs, u"第6行“password=…”"_qs};
    ASSERT_EQ(config.warnings.size(), named.size()) << config.warnings.join(u'\n').toStdString();
    for (int warning = 0; warning < named.size(); ++warning) {
        EXPECT_TRUE(config.warnings[warning].startsWith(named[warning]))
            << config.warnings[warning].toStdString();
        EXPECT_FALSE(config.warnings[warning].contains(QStringLiteral("s3cret")));
    }
}

TEST(DeskConfig, SavingPrintSettingsKeepsEveryLineItDoesNotOwn) {
    const QByteArray content =
        "# desk 3\n"
        "database=/srv/billing.sqlite\n"
        "offset=abc\n"
        "colour=blue\n"
        "offset=5,5\n"
        "\xB4\xF2\xD3\xA1\xBB\xFA\n";
    PrintSettings settings;
    settings.offset = {12, -8};
    settings.formPicture = QStringLiteral("/srv/form.png");

    EXPECT_EQ(settings::withPrintSettings(content, settings),
              "# desk 3\n"
              "database=/srv/billing.sqlite\n"
              "offset=12,-8\n"
              "colour=blue\n"
              "\xB4\xF2\xD3\xA1\xBB\xFA\n"
              "printer=\n"
              "form=/srv/form.png\n"
              "form-area=0,0,2100,2970\n"
              "hospital=青石市明泽医院\n"
              "department=手外科\n");
}

// A name the receipt cannot carry is named and the default stays; the lines around it count.
TEST(DeskConfig, UnusableOfficeNamesKeepTheDefaults) {
    const settings::DeskConfig config = settings::parseDeskConfig(QByteArray(
        "hospital=\ndepartment=" + QStringLiteral("科").repeated(11).toUtf8() + "\noffset=1,2\n"));
    EXPECT_EQ(config.printing.office, common::OfficeNames());
    EXPECT_EQ(config.printing.offset, QPoint(1, 2));
    ASSERT_EQ(config.warnings.size(), 2) << config.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(config.warnings[0].contains(QStringLiteral("医院名称不能为空")));
    EXPECT_TRUE(config.warnings[1].contains(QStringLiteral("最多印得下 10 个汉字")));
}

TEST(DeskConfig, SettingsSurviveWritingAndReadingBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("491MX/491MX.conf"));
    PrintSettings settings;
    settings.printerName = QStringLiteral("前台");
    settings.offset = {-200, 200};
    settings.formPicture = QStringLiteral("/srv/a=b.png");
    settings.formArea = {-10, 20, 1900, 2700};
    settings.office = {QStringLiteral("江北县人民医院"), QStringLiteral("骨科 二病区")};

    QString error;
    ASSERT_TRUE(settings::writePrintSettings(path, settings, &error)) << error.toStdString();
    const settings::DeskConfig config = settings::readDeskConfig(path);
    EXPECT_EQ(config.printing, settings);
    EXPECT_EQ(config.database, std::nullopt);
    EXPECT_TRUE(config.warnings.isEmpty());
}

}  // namespace
