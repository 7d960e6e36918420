#pragma once

#include <QString>

#include <optional>

// The six editions one program serves, told apart by the program's own file name. The numbers
// are the codes the settings files and the history keep.
enum class EditionCode : int {
    Senbaru = 10, // postal payment-in slip
    Miroha = 20,  // parcel waybill
    Dokari = 30,  // parcel waybill with cash on delivery
    Tegiru = 40,  // parcel waybill, four paper kinds
    Wanoke = 50,  // parcel waybill with print date
    Izumaro = 60, // no edition profile
};

constexpr int toInt(EditionCode code)
{
    return static_cast<int>(code);
}

struct EditionInfo
{
    EditionCode code;
    QString programName; // file name without extension, e.g. "miroha_xe2"
    QString title;       // application title (window caption)
    QString iconFile;    // in the program folder's "images"; empty for edition 60
    QString logoFile;
    QString bannerFile;
    QString layoutFileName;  // the edition's default layout file; empty for edition 60
    QString importToolTitle; // the CSV import tool's caption when this edition starts it
};

class Edition
{
public:
    // The edition of a program file name (no folder). Only an exact, case-sensitive match of
    // one of the six names (with ".exe" on Windows) counts; anything else is edition 10 (Senbaru).
    static EditionCode codeFromProgramFileName(const QString &fileName);
    // The edition of a code as files and databases keep it; nothing for a number no edition has.
    static std::optional<EditionCode> fromInt(int code);
    // The names of an edition.
    static const EditionInfo &info(EditionCode code);
    // All six, in edition order.
    static const QList<EditionInfo> &all();
    // The program file name of an edition as the platform spells it ("dokari_xe2" or
    // "dokari_xe2.exe").
    static QString programFileName(EditionCode code);
};
