// The record handlers, one per WPG record type; DispatchRecord routes to them.
#pragma once

struct Pass;

void SetFillAttributes(Pass& pass);  // type 1
void SetLineAttributes(Pass& pass);  // type 2
void DrawLine(Pass& pass);           // type 5
void DrawPolyline(Pass& pass);       // type 6
void DrawRectangle(Pass& pass);      // type 7
void DrawPolygon(Pass& pass);        // type 8
void DrawEllipse(Pass& pass);        // type 9
void DrawBitmap(Pass& pass);         // types 11 and 20
void DrawFittedText(Pass& pass);     // type 24
void DrawFixedText(Pass& pass);      // type 26
