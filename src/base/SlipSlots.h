#pragma once

// The 42 slots of a slip's data, in the order the single-slip file and the history writer keep
// them. SlipValues holds the texts; the history table stores most of them column by column.
struct SlipSlots
{
    static constexpr int SlotCount = 42;

    enum Slot : int {
        RecipientZipWhole = 0,     // not printed nor recorded
        RecipientAddressWhole = 1, // area + city + location + building; not printed nor recorded
        RecipientTelWhole = 2,     // not printed nor recorded
        RecipientNameWhole = 3,    // not printed nor recorded
        RecipientId = 7,
        RecipientName = 8,
        RecipientZip = 12,
        RecipientAddress1 = 13,
        RecipientAddress2 = 14,
        RecipientTel = 15,
        AmountPayment = 16, // the amount of the payment-in slip edition
        Goods1 = 17,        // goods lines 1 to 5 are slots 17 to 21
        Goods2 = 18,
        Goods3 = 19,
        Goods4 = 20,
        Goods5 = 21,
        DeliveryDate = 22,
        TimeBand = 23,
        AmountCod = 25, // the amount of every other edition
        Parcels = 26,
        Weight = 27,
        Charge = 28,
        Insured = 29,
        SenderName = 32,
        SenderZip = 33,
        SenderAddress = 34,
        SenderBuilding = 35,
        SenderTel = 36,
        SenderAccount1 = 38, // account number parts 1 to 3 are slots 38 to 40
        SenderAccount2 = 39,
        SenderAccount3 = 40,
        RecipientAddress3 = 41,
    };
};
