#pragma once

// E-mails a stored quote or service order to its client: the order as a PDF made with the e-mail
// print model, the body of its kind's template, the company's subject, the general SMTP account,
// then the simplified send dialog for the clerk to confirm. The order form and the order lists call it.
void EnviarPedidoPorEmail(int pedidoId);
