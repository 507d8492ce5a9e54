#pragma once

// Makes the quote approval ("TfrmMovOrcamento"), the service-order viewer ("TfrmDlgVisualizarOS")
// and the emergency requisition form ("TfrmReqEmergencial") reachable from the main window.
void RegisterAprovacaoOrcamento();
