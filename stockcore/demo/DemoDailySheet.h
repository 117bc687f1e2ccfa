#pragma once
// The daily consumption sheet of the demo stock database.

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace stock::demo
{

// Stores, in one save, the confirmed daily sheet of the day of the demo article's food exit
// that is marked as printed on the daily sheet (built as the sheet dialog builds a new
// sheet): its FCJ row, the day counted in the real operating days, and from 2007 on the
// sheet's date on the movements it counted. Nothing when that day already has a sheet, when
// there is no such exit, or when the day lies outside the theoretical operating days. A
// failure throws (the failure of the save).
void seedDemoDailySheet(TdmMain& dm, const WorkingState& state);

} // namespace stock::demo
