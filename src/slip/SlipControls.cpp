/*
 * Turns the stored options into a fresh SlipControls; what is not set here, such as the selected
 * sender, the page shown, the hidden sender and the date format, keeps its default until the
 * caller fills it.
 */
#include "slip/SlipControls.h"

SlipControls SlipControls::fromOptions(const MainOptions &options, bool yenMarkShown)
{
    SlipControls c;
    c.fixing = options.itemFix;
    for (int i = 0; i < 4; ++i)
        c.fixItems[size_t(i)] = options.fixItem[i];
    c.fixAmount = options.fixKingaku;
    c.yenMark = options.yenMark && yenMarkShown;
    c.sequenceOn = options.seqWrite;
    c.sequencePrefix = options.seqHeader;
    c.sequenceStart = options.seqNumber;
    c.datePrintingOff = options.datePrintOff;
    c.printDate = QDate::currentDate();
    c.printDateChecked = false;
    c.historyOff = options.historyOff;
    c.copies = options.copies;
    return c;
}
