/*
 * Opens a list window and checks a grid column's width against text measured in that grid's own
 * font.
 */
#include "FormsTestKit.h"

#include "forms/liquidity_operations/OP002Descriptor.h"

#include <QTableView>

using namespace kivu;

class ListColumns : public DbSuite {};

// OP002-A's account column shows a whole 25-character account number.
TEST_F(ListColumns, AccountColumnHoldsTwentyFiveCharacters) {
    ScriptedPrompter prompter;
    Tfr_ReportList list(OP002Descriptor());
    list.show();
    list.FormActivate();
    const int column = list.MainQuery()->record().indexOf("no_rekening_bank");
    // indexOf gives -1 for a field the query lacks, so the test stops here before columnWidth is
    // asked about it.
    ASSERT_GE(column, 0);
    const QFontMetrics fm(list.rowsGrid->font());
    EXPECT_GE(list.rowsGrid->columnWidth(column), fm.horizontalAdvance(QString(25, '9')) + 8);
}
