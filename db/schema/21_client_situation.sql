/*
  Client situation: the pending-orders page lists each order's items with
  their unit and whether the item carries a discount or a surcharge.
  The order model may add these columns first; each is added here only when
  missing.
*/

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'ITEMSPEDIDO' AND RDB$FIELD_NAME = 'AUNIDADE')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ITEMSPEDIDO ADD AUNIDADE VARCHAR(6)';
  /* D discount, A surcharge */
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'ITEMSPEDIDO' AND RDB$FIELD_NAME = 'ACRESCIMO_DESCONTO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ITEMSPEDIDO ADD ACRESCIMO_DESCONTO CHAR(1) DEFAULT ''D''';
END^

SET TERM ; ^

/* the overdue and due titles of a client by date */
CREATE INDEX IDX_CONTASRECEBER_CLI_VENCTO ON CONTASRECEBER (CLIENTE_ID, STATUS, DATA_VENCTO);
CREATE INDEX IDX_PEDIDOS_CLIENTE ON PEDIDOS (CLIENTE_ID, STATUS);
