Option Explicit
DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook
Dim Outputfile
Outputfile="/tmp/qv2xls.xls"
Set objXLApp = WScript.CreateObject ("Excel.Application")
Set objXlWorkbook = objXlApp.Workbooks.add
Set objXlSheet = objXlWorkbook.Sheets(1)
Set objXlActiveWorkbook =objXlApp.ActiveWorkbook
objXlSheet.Cells(1, 1).Value = "Messprotokoll ""A"" ä"
objXlSheet.Cells(2, 1).Value = 17
objXlSheet.Cells(2, 3).Value = -10.012
objXlSheet.Cells(1, 1).Select
objXlActiveWorkbook.SaveAs(Outputfile)
objXlWorkbook.Close
objXlApp.Quit
WScript.Quit
