/*
 * Decides which edition's bulk exchange includes the fifth goods line.
 */
#include "store/ItemExchange.h"

#include "base/Edition.h"

using namespace Qt::StringLiterals;

bool ItemExchange::fifthGoodsTakesPart(EditionCode edition)
{
    return edition == EditionCode::Senbaru;
}
