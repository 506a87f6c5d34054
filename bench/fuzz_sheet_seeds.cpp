// Writes the seed corpus of the sheet readers' fuzz targets into DIR: one small file of each
// format and the crafted files of the tests, named by their format's extension.
#include "ZRSheetFixtures.h"

#include "sheet/ZRGsf.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace ZRSheetFixtures;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_sheet_seeds DIR\n");
        return 2;
    }
    const QDir vDir(QFile::decodeName(argv[1]));
    if (!QDir().mkpath(vDir.path()))
        return 1;
    const auto vPath = [&vDir](const char *aName) { return vDir.filePath(QLatin1String(aName)); };
    zrWriteZip(vPath("table.xlsx"),
               zrXlsxParts(QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1.5</v></c>"
                                          "<c t=\"inlineStr\"><is><t>in</t></is></c></row>"),
                           QStringLiteral("<si><t>CHIP ID</t></si>")));
    zrWriteZip(vPath("table.ods"),
               zrOdsParts(QStringLiteral("<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                                         "office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b</text:p>"
                                         "</table:table-cell><table:table-cell office:value-type=\"float\" "
                                         "office:value=\"12\"/></table:table-row>")));
    QFile vCsv(vPath("table.csv"));
    if (!vCsv.open(QIODevice::WriteOnly) || vCsv.write("CHIP ID;KEY\n\"1A2B3C\";\"a;b\"\n001A2B;14\n") < 0)
        return 1;
    vCsv.close();
    for (const ZRCraftedFile &vCrafted : zrCraftedFiles(ZRGsf::zrWriteOle2))
        vCrafted.Write(vDir.filePath(vCrafted.Name));
    return 0;
}
