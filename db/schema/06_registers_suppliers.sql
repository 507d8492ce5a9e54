/* Suppliers: the look-ups that the supplier register runs on every save */

/* duplicate documents are searched before a supplier is written */
CREATE INDEX IDX_FORNECEDOR_CPF ON FORNECEDOR (ACPF);
CREATE INDEX IDX_FORNECEDOR_CGC ON FORNECEDOR (ACGC);
/* the register lists one company's suppliers */
CREATE INDEX IDX_FORNECEDOR_EMPRESA ON FORNECEDOR (ACODEMPRESA, ATIPOCADASTRO);
