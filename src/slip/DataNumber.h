#pragma once

// The data numbers composition writes: a layout item whose field 2 holds one of them shows its
// value. A layout prints only the numbers it contains. Number 0 names no value (fixed
// lettering).
namespace DataNumber {

enum : int {
    RecipientZip1 = 1, // postal code characters 1-3
    RecipientZip2 = 2, // characters 4-7
    RecipientAddress1 = 3,
    RecipientAddress2 = 4,
    RecipientAddress3 = 5,
    RecipientName = 6,
    RecipientTel1 = 8, // telephone parts 1 to 3 are 8 to 10
    RecipientTel3 = 10,
    SenderZip1 = 11,
    SenderZip2 = 12,
    SenderAddress = 13,
    SenderBuilding = 14,
    SenderName = 16,
    SenderTel1 = 18, // parts 1 to 3 are 18 to 20
    DeliveryYear = 21,
    DeliveryMonth = 22,
    DeliveryDay = 23,
    LayoutYear = 28, // the layout-generation date, era or western year
    LayoutMonth = 29,
    LayoutDay = 30,
    Goods1 = 31, // goods lines 1 to 5 are 31 to 35
    Amount = 41,
    SenderAccount1 = 51, // account number parts 1 to 3 are 51 to 53
    FirstTimeBand = 61,  // time-band marks are 61 to 67
    LastTimeBand = 67,
    Parcels = 70,
    Insured = 71,
    SecondPosition = 100, // 101 to 106: the recipient block again
    RecipientTelSecond1 = 108,
    SenderNameSecond = 116,
    LastValueItem = 120, // 1 to 120 carry values saved with a layout
    PrintYear = 121,
    PrintMonth = 122,
    PrintDay = 123,
    AmountSecond = 141,
    SenderAccountSecond1 = 151,
};

} // namespace DataNumber
