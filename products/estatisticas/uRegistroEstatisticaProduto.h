#pragma once

// Makes "TfrmDlgEstatisticaProduto.Execute" (argument "codigo") a command of the form registry,
// so the product search can open the statistics.
void RegisterEstatisticaProduto();
